// Any bytes as the city map file: read section by section, a fault is one log line and the map
// keeps what was sound; no input crashes the reader or makes it throw.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "game/career/scene/city_content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    game::city::CityMap map = game::city::parse_city_map(text, "fuzz.json");
    if (engine::Log::instance().lines().size() > 1) __builtin_trap();
    engine::Log::instance().clear();
    return 0;
}
