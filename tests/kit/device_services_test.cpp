// Tests for kit::DeviceServices: an opened address is recorded (and logged) while a refused one
// changes nothing but a warning; shared texts are recorded; quit raises a request and nothing
// else; the quality level is the renderer's; memory and reachability are the engine's device
// settings as overridden.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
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
