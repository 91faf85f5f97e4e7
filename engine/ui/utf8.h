// UTF-8 helpers for texts and input fields: stepping through code points and cutting a string
// at a code-point boundary. A byte that does not start a well-formed sequence reads as U+FFFD
// and counts as one code point, so bad text never stops a measurement or a limit.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine::ui {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point starting at byte `at`; moves `at` past it. `at` must be below text.size().
char32_t next_code_point(std::string_view text, std::size_t& at);
// The longest prefix of at most `count` code points.
std::string_view first_code_points(std::string_view text, std::size_t count);
// The text without its last code point (empty stays empty).
std::string_view without_last_code_point(std::string_view text);

}  // namespace engine::ui
