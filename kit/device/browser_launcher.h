// Starts the desktop's opener ("xdg-open") for an address, as a child process without a shell:
// the address is one argument, never parsed as a command line. Children are reaped as they end.
// Only the device services use it, and only when the game runs with a window.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kit {

class BrowserLauncher {
public:
    BrowserLauncher() = default;
    BrowserLauncher(const BrowserLauncher&) = delete;
    BrowserLauncher& operator=(const BrowserLauncher&) = delete;
    ~BrowserLauncher() { reap(); }

    // False (after a log line) when the opener could not be started.
    bool launch(const std::string& address);
    // Collects the children that have ended; never waits.
    void reap();

private:
    std::vector<pid_t> children_;
};

}  // namespace kit
