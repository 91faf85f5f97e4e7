// UTF-8 decoding as utf8.h describes it.
#include "engine/ui/utf8.h"

namespace engine::ui {

// Decodes one code point at a time, and the two cutting functions step with it from the start of
// the text, so their cuts never split a well-formed sequence.
char32_t next_code_point(std::string_view text, std::size_t& at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 1) return char32_t(text[at++] & 0x7F);
    if (length == 0 || at + length > text.size()) {
        ++at;
        return kReplacementCharacter;
    }
    // Keeps the lead byte's payload bits: for E2 82 AC the mask is 0x0F, leaving 2, and the two
    // continuation bytes make it 0x20AC.
    char32_t cp = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            // Skips only the lead byte, so a valid character right after a broken sequence is
            // still read.
            ++at;
            return kReplacementCharacter;
        }
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return cp;
}

std::string_view first_code_points(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < text.size(); ++n) next_code_point(text, at);
    return text.substr(0, at);
}

std::string_view without_last_code_point(std::string_view text) {
    std::size_t at = 0, last = 0;
    while (at < text.size()) {
        last = at;
        next_code_point(text, at);
    }
    return text.substr(0, last);
}

}  // namespace engine::ui
