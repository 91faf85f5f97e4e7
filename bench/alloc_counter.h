// Counts heap allocations made by this benchmark program, so a benchmark can report how many a
// steady-state frame makes (the target is none).
#pragma once

#include <cstdint>

namespace bench {

std::uint64_t allocation_count();

}  // namespace bench
