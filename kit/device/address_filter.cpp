/*
 * Checks an address from left to right and returns the first reason to refuse it. Length and
 * forbidden bytes are tested over the whole text first, then the scheme, then the authority, whose
 * host and port are split by a helper. Nothing is rewritten: the lowered scheme is used only for
 * comparison and for the message.
 */
#include "kit/device/address_filter.h"

#include <algorithm>
#include <cctype>

namespace kit {

namespace {

bool ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

std::string lowered(std::string_view text) {
    std::string out(text);
    // The cast matters because std::tolower is undefined for negative values other than EOF, which
    // a signed char can hold.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The host of an authority "[user@]host[:port]", or "" when the authority is malformed.
std::string_view host_of(std::string_view authority) {
    // The last '@' ends the user part, so "a@b@c" has the host "c".
    std::size_t at = authority.rfind('@');
    std::string_view host_port =
        at == std::string_view::npos ? authority : authority.substr(at + 1);
    std::string_view host = host_port, port;
    if (host_port.starts_with('[')) {
        std::size_t close = host_port.find(']');
        // A bracketed host may contain colons, so its end is found by the bracket; "[]" counts as
        // empty.
        if (close == std::string_view::npos || close == 1) return {};
        host = host_port.substr(0, close + 1);
        port = host_port.substr(close + 1);
        if (!port.empty() && !port.starts_with(':')) return {};
    } else if (std::size_t colon = host_port.find(':'); colon != std::string_view::npos) {
        // Splitting at the first colon leaves any further one in the port, where the digit test
        // refuses it: "a:80:90" gives "80:90".
        host = host_port.substr(0, colon);
        port = host_port.substr(colon);
    }
    if (!port.empty()) {
        port.remove_prefix(1);
        // A colon with nothing after it is refused too, as are more than five digits.
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), ascii_digit))
            return {};
    }
    return host;
}

}  // namespace

std::string address_refusal(std::string_view address) {
    if (address.empty()) return "the address is empty";
    if (address.size() > kMaxAddressLength) return "the address is longer than 2048 characters";
    for (char c : address) {
        // Unsigned, so bytes from 0x80 up are not taken for negative values and refused as control
        // characters.
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return "the address holds a space or control character";
        if (c == '\\') return "the address holds a backslash";
    }
    std::size_t colon = address.find(':');
    std::string_view scheme = address.substr(0, colon);
    bool well_formed =
        colon != std::string_view::npos && !scheme.empty() && ascii_letter(scheme[0]) &&
        std::all_of(scheme.begin(), scheme.end(), [](char c) {
            return ascii_letter(c) || ascii_digit(c) || c == '+' || c == '-' || c == '.';
        });
    if (!well_formed) return "the address does not start with a scheme";
    std::string name = lowered(scheme);
    if (name != "http" && name != "https")
        return "only http and https addresses are opened, not " + name;
    std::string_view rest = address.substr(colon + 1);
    if (!rest.starts_with("//")) return "the address has no \"//\" after its scheme";
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (host_of(authority).empty()) return "the address has no host";
    return {};
}

}  // namespace kit
