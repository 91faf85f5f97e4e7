// The engine's failure guard. Every hook, contact handler, command and sequence step runs inside
// it: an exception from game code ends that call only, writes one error line naming where it
// happened, and the frame goes on. No exception crosses into the frame loop.
#pragma once

#include <exception>
#include <string_view>

#include "engine/core/log.h"

namespace engine {

// Logs "<where>: <what>" as an error line.
void report_failure(std::string_view where, std::exception_ptr error);

// Runs f(); returns false (after logging) when it threw.
template <class F>
bool guarded(std::string_view where, F&& f) noexcept {
    try {
        f();
        return true;
    } catch (...) {
        report_failure(where, std::current_exception());
        return false;
    }
}

}  // namespace engine
