// Whether the analytics components may write their status lines to the development log. They
// may only while the ad facade exists with its debug mode on; the facade sets this hook when it
// becomes the live instance. Unset - no facade yet, and after every restart - means no.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/statics.h"

namespace kit {

inline engine::Static<std::function<bool()>> debug_logging_enabled{std::function<bool()>{}};

// Writes `text` as it is to the development log when the hook is set and says yes.
void write_debug_status(std::string_view text);

}  // namespace kit
