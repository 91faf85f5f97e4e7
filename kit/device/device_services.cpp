/*
 * Carries out the game's requests to the device and tells the player how they went. An address
 * passes the filter, is recorded and logged, and only then goes to the launcher. A failure can
 * show up at once, when the opener does not start, or in a later frame_end(), when its child is
 * reaped; both end in could_not_open().
 */
#include "kit/device/device_services.h"

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "kit/device/address_filter.h"

namespace kit {

namespace {

// Addresses and texts in log lines are cut to this length.
constexpr std::size_t kLoggedLength = 200;

// The text as one short log line: cut, and control characters shown as '?'.
std::string for_log(std::string_view text) {
    std::string out(text.substr(0, kLoggedLength));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    // Only a text over 200 characters gets the dots, so a log line carries at most 203 characters
    // of it.
    return text.size() > kLoggedLength ? out + "..." : out;
}

// An address as the player reads it on two lines of the notice.
std::string for_notice(std::string_view address) {
    constexpr std::size_t kShown = 70;
    return address.size() > kShown ? std::string(address.substr(0, kShown)) + "..."
                                   : std::string(address);
}

}  // namespace

// True means the address was accepted, not that a browser opened: it is returned with launching
// switched off and also when the launch fails.
bool DeviceServices::open_url(std::string_view address) {
    std::string refusal = address_refusal(address);
    if (!refusal.empty()) {
        engine::log_warning("device: refused to open \"" + for_log(address) + "\": " + refusal);
        return false;
    }
    last_opened_url_ = std::string(address);
    engine::log_info("device: open " + for_log(address));
    if (launch_browser_ && !launcher_->launch(last_opened_url_)) could_not_open(address);
    return true;
}

void DeviceServices::could_not_open(std::string_view address) {
    notice_.show("Could not open the browser for\n" + for_notice(address));
}

void DeviceServices::share_text(std::string text) {
    // Logged before the move on the next statement empties `text`.
    engine::log_info("device: share \"" + for_log(text) + "\"");
    last_shared_text_ = std::move(text);
    if (!clipboard_) {
        engine::log_warning("device: no clipboard to put the shared text on");
        notice_.show("Could not copy to the clipboard");
        return;
    }
    clipboard_->set_clipboard_text(last_shared_text_);
    notice_.show("Copied to clipboard");
}

void DeviceServices::frame_end() {
    // Each failure replaces the notice before it, so of several in one frame the last stays on
    // screen.
    for (const std::string& address : launcher_->reap()) could_not_open(address);
    notice_.sync();
}

void DeviceServices::quit() {
    engine::log_info("device: quit requested");
    quit_requested_ = true;
}

int DeviceServices::quality_level() const {
    return engine_.system<engine::Renderer>().quality_level();
}

void DeviceServices::set_quality_level(int level) {
    engine_.system<engine::Renderer>().set_quality_level(level);
}

}  // namespace kit
