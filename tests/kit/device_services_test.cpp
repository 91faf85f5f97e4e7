// Tests for kit::DeviceServices: an opened address is recorded (and logged) while a refused one
// changes nothing but a warning; an address the browser cannot open is told on screen, whether
// the opener cannot start or ends in failure; shared texts are recorded and put on the clipboard
// with a line saying so; quit raises a request and nothing else; the quality level is the
// renderer's; memory and reachability are the engine's device settings as overridden.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "kit/device/device_notice.h"
#include "kit/device/device_services.h"

namespace {

using engine::Log;
using engine::LogLevel;

class DeviceServicesTest : public ::testing::Test {
protected:
    void SetUp() override { Log::instance().clear(); }

    engine::Engine engine{[] {
        engine::EngineConfig config;
        config.device = {1024, engine::Network::carrier, true};
        return config;
    }()};
    kit::DeviceServices& device = engine.system<kit::DeviceServices>();

    // Runs frames (in real time too, for the opener to end) until the notice reads something.
    std::string notice_after_opener_ends() {
        for (int i = 0; i < 500 && device.notice().empty(); ++i) {
            engine.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return device.notice();
    }

    // The notice's line is wholly on a 1280 x 720 screen and fits its box.
    void expect_notice_readable() {
        engine::ui::UiSystem& ui = engine.system<engine::ui::UiSystem>();
        ui.set_screen_size({1280, 720});
        ui.layout();
        engine::GameObject* line = engine.find("Line");
        ASSERT_NE(line, nullptr);
        engine::ui::Rect r = line->get_component<engine::ui::RectTransform>()->screen_rect();
        EXPECT_GE(r.min.x, 0);
        EXPECT_GE(r.min.y, 0);
        EXPECT_LE(r.max.x, 1280);
        EXPECT_LE(r.max.y, 720);
        auto& text = *line->get_component<engine::ui::Text>();
        EXPECT_LE(text.preferred_height(), r.height()) << text.text;
    }
};

TEST_F(DeviceServicesTest, OpenedAddressesAreRecordedAndRefusedOnesChangeNothing) {
    EXPECT_EQ(device.last_opened_url(), "");
    EXPECT_TRUE(device.open_url("https://example.com/privacy"));
    EXPECT_EQ(device.last_opened_url(), "https://example.com/privacy");
    EXPECT_NE(Log::instance().find(LogLevel::info, "device: open https://example.com/privacy"),
              Log::npos);

    EXPECT_FALSE(device.open_url("javascript:alert(1)"));
    EXPECT_FALSE(device.open_url(std::string(5000, 'h')));
    EXPECT_EQ(device.last_opened_url(), "https://example.com/privacy");
    std::size_t refused = Log::instance().find(LogLevel::warning, "device: refused to open");
    ASSERT_NE(refused, Log::npos);
    EXPECT_NE(Log::instance().lines()[refused].text.find("javascript:alert(1)"), std::string::npos);
    // A long address is cut in the log line, and a line break cannot split it.
    EXPECT_LT(Log::instance().lines().back().text.size(), 400u);
    EXPECT_FALSE(device.open_url("https://x\nforged line"));
    EXPECT_EQ(Log::instance().lines().back().text.find('\n'), std::string::npos);
}

// The opener as a real child process: one that is not there, one that ends in failure (as the
// desktop's does when no browser is installed), and one that succeeds.
TEST_F(DeviceServicesTest, AnAddressTheBrowserCannotOpenIsToldOnScreen) {
    const std::string address = "https://example.com/privacy/" + std::string(120, 'p');
    device.set_launch_browser(true);
    for (const char* opener : {"busgame-no-such-opener", "false"}) {
        SCOPED_TRACE(opener);
        device.set_browser_program(opener);
        ASSERT_TRUE(device.open_url(address));
        std::string said = notice_after_opener_ends();
        EXPECT_EQ(said.find("Could not open the browser"), 0u) << said;
        EXPECT_NE(said.find("https://example.com/privacy/ppp"), std::string::npos) << said;
        expect_notice_readable();
        // It goes by itself after a few seconds.
        for (int i = 0; i < 60 * (kit::DeviceNotice::kShownSeconds + 1); ++i) engine.frame();
        EXPECT_EQ(device.notice(), "");
    }
    device.set_browser_program("true");
    ASSERT_TRUE(device.open_url(address));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < 30; ++i) engine.frame();
    EXPECT_EQ(device.notice(), "");
}

TEST_F(DeviceServicesTest, SharingPutsTheTextOnTheClipboardAndSaysSo) {
    device.share_text("Before any clipboard");
    EXPECT_EQ(device.notice(), "Could not copy to the clipboard");

    engine::NullPlatform platform;
    device.set_clipboard(&platform);
    device.share_text("Hey! Download it here: https://example.com/bus");
    EXPECT_EQ(platform.clipboard_text(), "Hey! Download it here: https://example.com/bus");
    EXPECT_EQ(device.notice(), "Copied to clipboard");
    expect_notice_readable();
    device.set_clipboard(nullptr);
}

TEST_F(DeviceServicesTest, SharedTextsAreRecordedAndQuitIsOnlyARequest) {
    device.share_text("Hey! Download it here: https://example.com/bus");
    EXPECT_EQ(device.last_shared_text(), "Hey! Download it here: https://example.com/bus");
    EXPECT_FALSE(device.quit_requested());
    device.quit();
    EXPECT_TRUE(device.quit_requested());
    engine.frame();
    EXPECT_TRUE(device.quit_requested());
}

TEST_F(DeviceServicesTest, QualityIsTheRenderersAndDeviceValuesAreTheEngines) {
    device.set_quality_level(2);
    EXPECT_EQ(engine.system<engine::Renderer>().quality_level(), 2);
    device.set_quality_level(7);
    EXPECT_EQ(device.quality_level(), 2);
    EXPECT_EQ(device.system_memory_mb(), 1024);
    EXPECT_EQ(device.reachability(), engine::Network::carrier);
    engine.device().network = engine::Network::none;
    EXPECT_EQ(device.reachability(), engine::Network::none);
    device.set_keep_screen_awake(true);
    EXPECT_TRUE(device.keep_screen_awake());
}

}  // namespace
