// Which addresses the game may hand to the system browser: absolute http and https addresses
// only. The scheme is read strictly - it must open the address, letters first, and be "http" or
// "https" in any case - and "//" with a non-empty host must follow it. Whitespace, control
// characters and backslashes are refused anywhere, so nothing a browser or opener would read
// differently gets through.
#pragma once

#include <string>
#include <string_view>

namespace kit {

inline constexpr std::size_t kMaxAddressLength = 2048;

// Empty when the address may be opened; otherwise why not, for a log line.
std::string address_refusal(std::string_view address);

}  // namespace kit
