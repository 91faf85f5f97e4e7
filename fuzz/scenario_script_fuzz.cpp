// Any bytes as a scenario file: the reader splits them into lines and words, or names the line it
// cannot read, and never reads past the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/scenario/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    app::Script script = app::parse_script(text);
    if (script.error.empty() == (script.error_line != 0)) __builtin_trap();
    for (const app::ScriptLine& line : script.lines)
        if (line.words.empty() || line.number < 1) __builtin_trap();
    return 0;
}
