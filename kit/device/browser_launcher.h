// Starts the desktop's opener ("xdg-open") for an address, as a child process without a shell:
// the address is one argument, never parsed as a command line. Children are reaped as they end,
// and an opener that ends in failure (no browser to start, say) is reported with its address.
// Only the device services use it, and only when the game runs with a window.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kit {

class BrowserLauncher {
public:
    explicit BrowserLauncher(std::string program = "xdg-open") : program_(std::move(program)) {}
    BrowserLauncher(const BrowserLauncher&) = delete;
    BrowserLauncher& operator=(const BrowserLauncher&) = delete;
    ~BrowserLauncher() { reap(); }

    // False (after a log line) when the opener could not be started.
    bool launch(const std::string& address);
    // Collects the children that have ended, never waiting; the addresses of those that failed.
    std::vector<std::string> reap();

private:
    struct Child {
        pid_t pid;
        std::string address;
    };
    std::string program_;
    std::vector<Child> children_;
};

}  // namespace kit
