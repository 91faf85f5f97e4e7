// Tests for the address filter: which addresses may reach the system browser. Only absolute http
// and https addresses with a host, the scheme in any case; everything else - other schemes, no
// "//", no host, leading or embedded whitespace and control characters, backslashes - is refused
// with a reason.
#include <gtest/gtest.h>

#include <string>

#include "kit/device/address_filter.h"

namespace {

TEST(DeviceAddressFilter, OpensAbsoluteHttpAndHttpsAddressesOnly) {
    const char* good[] = {
        "https://x",
        "HTTP://x",
        "http://x",
        "hTtPs://x:8080/p",
        "https://play.example.com/store/apps/details?id=com.example.bus",
        "https://user@x/",
        "https://[::1]:80/",
        "http://x?q=1#frag",
        "https://x#frag",
        "https://caf\xc3\xa9.example/",
    };
    for (const char* address : good) EXPECT_EQ(kit::address_refusal(address), "") << address;

    const std::string long_address = "https://x/" + std::string(kit::kMaxAddressLength, 'a');
    const std::string with_nul = std::string("https://x/\0y", 12);
    const std::string bad[] = {
        "javascript:alert(1)",
        "JavaScript://x/%0Aalert(1)",
        "file:///etc/passwd",
        "intent://",
        "market://details?id=x",
        "mailto:a@b.c",
        "data:text/html,hi",
        "ftp://x",
        "httpx://x",
        "",
        " https://x",
        "https://x ",
        "https ://x",
        "https://x y",
        "https://x\n",
        "https://x\t/",
        with_nul,
        "https:x",
        "https:/x",
        "https:\\\\x",
        "https://x\\y",
        "https://",
        "https:///path",
        "https://:80",
        "https://user@",
        "https://x:port",
        "https://x:123456",
        "https://[::1",
        "//x",
        "https",
        "-https://x",
        "1http://x",
        long_address,
    };
    for (const std::string& address : bad)
        EXPECT_NE(kit::address_refusal(address), "") << '"' << address << '"';
}

TEST(DeviceAddressFilter, TheReasonNamesWhatIsWrong) {
    EXPECT_EQ(kit::address_refusal("file:///etc/passwd"),
              "only http and https addresses are opened, not file");
    EXPECT_EQ(kit::address_refusal(""), "the address is empty");
    EXPECT_EQ(kit::address_refusal("https:x"), "the address has no \"//\" after its scheme");
    EXPECT_EQ(kit::address_refusal("https://"), "the address has no host");
}

}  // namespace
