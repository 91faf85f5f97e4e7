/*
 * Passes status text to the log only when the hook is set and says yes; the emptiness test comes
 * first because calling an empty std::function throws.
 */
#include "kit/analytics/debug_logging.h"

#include "engine/core/log.h"

namespace kit {

void write_debug_status(std::string_view text) {
    const auto& enabled = debug_logging_enabled.get();
    if (enabled && enabled()) engine::log_info(text);
}

}  // namespace kit
