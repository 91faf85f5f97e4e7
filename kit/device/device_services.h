// What the game asks of the device beyond the engine's own services: open an address in the
// system browser (http and https only, address_filter.h), share a text, quit, keep the screen
// awake, the graphics quality level, and - read from the engine's device settings, which the
// command line and scenarios override - memory and network reachability.
//
// Addresses and shared texts are recorded (last_opened_url, last_shared_text) on every platform.
// A browser is started only once launching is switched on, which the windowed game does; headless
// runs and tests never start one. When the browser cannot be started, or its opener ends in
// failure, the player is told so on screen with the address (device_notice.h). Sharing puts the
// text on the platform's clipboard, once the game has given one, and says "Copied to clipboard";
// without a clipboard it is recorded and logged, and the player is told it could not be copied.
// quit() only raises a request that the frame loop reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "kit/device/browser_launcher.h"
#include "kit/device/device_notice.h"

namespace kit {

class DeviceServices final : public engine::EngineSystem {
public:
    explicit DeviceServices(engine::Engine& engine) : engine_(engine), notice_(engine) {}

    void set_launch_browser(bool launch) { launch_browser_ = launch; }
    // The program that opens addresses (the desktop's opener unless told otherwise).
    void set_browser_program(std::string program) { launcher_.emplace(std::move(program)); }
    // Where shared texts go; it must outlive the services or be unset first.
    void set_clipboard(engine::Platform* platform) { clipboard_ = platform; }
    // False (after a log line) for an address that is refused; it is then not recorded.
    bool open_url(std::string_view address);
    // The last address opened; empty when none was.
    const std::string& last_opened_url() const { return last_opened_url_; }

    void share_text(std::string text);
    // The last text shared; empty when none was.
    const std::string& last_shared_text() const { return last_shared_text_; }

    void quit();
    bool quit_requested() const { return quit_requested_; }

    void set_keep_screen_awake(bool awake) { keep_screen_awake_ = awake; }
    bool keep_screen_awake() const { return keep_screen_awake_; }

    int quality_level() const;
    void set_quality_level(int level);

    int system_memory_mb() const { return engine_.device().ram_mb; }
    engine::Network reachability() const { return engine_.device().network; }

    // The line the player is shown now (an address that could not be opened, a text copied);
    // empty when none is.
    std::string notice() const { return notice_.shown(); }

    void frame_end() override;

private:
    void could_not_open(std::string_view address);

    engine::Engine& engine_;
    DeviceNotice notice_;
    std::optional<BrowserLauncher> launcher_{std::in_place};
    engine::Platform* clipboard_ = nullptr;
    std::string last_opened_url_;
    std::string last_shared_text_;
    bool launch_browser_ = false;
    bool quit_requested_ = false;
    bool keep_screen_awake_ = false;
};

}  // namespace kit
