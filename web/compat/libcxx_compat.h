// What the browser build needs of C++20's library that the libc++ of Debian's emscripten lacks:
// std::bit_cast, and the floating-point std::from_chars (it ships only the integer ones).
// Force-included by cmake/web.cmake, never in the desktop build. from_chars keeps the standard's
// contract (no leading space or '+', no hex in the general format, result_out_of_range on
// overflow), on strtold in the C locale, which is emscripten's only one.
#pragma once

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
    return __builtin_bit_cast(To, from);
}
#endif

template <class T>
inline from_chars_result busgame_from_chars_float(const char* first, const char* last, T& value) {
    if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n')
        return {first, errc::invalid_argument};
    // A "0x" start is a zero followed by other text, as the general format reads it.
    const char* digits = *first == '-' ? first + 1 : first;
    if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = T(*first == '-' ? -0.0 : 0.0);
        return {digits + 1, errc()};
    }
    const string text(first, last);
    char* end = nullptr;
    errno = 0;
    const long double parsed = strtold(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE || (std::isfinite(parsed) && std::isinf(T(parsed))))
        return {stop, errc::result_out_of_range};
    value = T(parsed);
    return {stop, errc()};
}

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return busgame_from_chars_float(first, last, value);
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return busgame_from_chars_float(first, last, value);
}

}  // namespace std
