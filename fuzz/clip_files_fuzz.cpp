// Any bytes as an animator clip file and as a timeline file: either the clips, or nothing and
// one log line; no input crashes the readers or makes them throw.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/anim/anim_file.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto& log = engine::Log::instance();
    if (!engine::parse_animator_clips(text, "fuzz.json") && log.lines().size() != 1)
        __builtin_trap();
    log.clear();
    if (!engine::parse_timeline_tracks(text, "fuzz.json") && log.lines().size() != 1)
        __builtin_trap();
    log.clear();
    return 0;
}
