/*
 * Hands an address to the platform's opener: a new tab in the browser build, a child process
 * elsewhere. Each started child's id is kept until a later reap finds that it has ended, so ended
 * children do not stay behind as zombies.
 */
#include "kit/device/browser_launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "engine/core/log.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web_platform.h"
#endif

extern char** environ;

namespace kit {

#ifdef __EMSCRIPTEN__
// In the browser the address opens in a new tab; there is no child process.
bool BrowserLauncher::launch(const std::string& address) {
    engine::open_in_new_tab(address);
    return true;
}

void BrowserLauncher::reap() {}
#else
bool BrowserLauncher::launch(const std::string& address) {
    // Local copies, because argv takes pointers to non-const characters.
    std::string program = "xdg-open", argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        engine::log_error("device: cannot start xdg-open: " + std::string(std::strerror(error)));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void BrowserLauncher::reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        // With WNOHANG, waitpid gives 0 while the child runs. Its id (ended) or -1 (nothing to
        // wait for) both drop the entry.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}
#endif

}  // namespace kit
