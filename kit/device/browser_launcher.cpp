/*
 * Starts an opener process for an address and later collects its result. launch() records each
 * started child with its address, and reap() polls those records, drops the ended ones and returns
 * the addresses whose opener failed. The web build keeps no records, so its reap() has nothing to
 * report.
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
// In the browser the address opens in a new tab; there is no child process, and a page cannot
// tell whether the tab opened.
bool BrowserLauncher::launch(const std::string& address) {
    engine::open_in_new_tab(address);
    return true;
}

std::vector<std::string> BrowserLauncher::reap() {
    return {};
}
#else
bool BrowserLauncher::launch(const std::string& address) {
    // argv needs writable char pointers, so both strings are copied into locals.
    std::string program = program_, argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns the error number itself, which is why errno is not
    // read.
    int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        engine::log_error("device: cannot start " + program_ + ": " + std::strerror(error));
        return false;
    }
    children_.push_back({pid, address});
    return true;
}

std::vector<std::string> BrowserLauncher::reap() {
    std::vector<std::string> failed;
    std::erase_if(children_, [&](Child& child) {
        int status = 0;
        // With WNOHANG, 0 means the child is still running, so its record stays for the next call.
        if (waitpid(child.pid, &status, WNOHANG) == 0) return false;
        // A child ended by a signal has no exit code; it counts as failed and is logged as -1.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            engine::log_error("device: " + program_ + " could not open the address (status " +
                              std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
            failed.push_back(std::move(child.address));
        }
        return true;
    });
    return failed;
}
#endif

}  // namespace kit
