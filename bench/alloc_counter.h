// Counts heap allocations made by this benchmark program, so a benchmark can report how many a
// steady-state frame makes (the target is none): every operator new (plain, array and aligned),
// Bullet's aligned allocator and SQLite's allocator. Calls other libraries make to malloc
// themselves (SDL, the GL driver) are not seen.
#pragma once

#include <cstdint>

namespace bench {

std::uint64_t allocation_count();

}  // namespace bench
