// Flashing indicator lamps with their relay, heard through the offline backend: shown, the lamps
// are lit for the first half of each period and dark for the second, and each tick of the relay
// sounds in the frame the lamps come on and each tock in the frame they go out; hidden, the relay
// stops and the lamps are left lit for the next time; without a relay they flash at `period`.
// The relay here is a 0.5 s clip with a 10 ms burst at its start (tick) and at its middle (tock).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/offline_audio_backend.h"
#include "engine/core/engine.h"
#include "kit/vehicle/blinker.h"

namespace {

using engine::AudioClip;
using engine::GameObject;

constexpr int kRate = 6000;
constexpr int kFrame = kRate / 60;  // output frames per game frame

AudioClip relay_clip() {
    std::vector<std::int16_t> s(kRate / 2, 0);
    for (int start : {0, kRate / 4})
        for (int i = 0; i < kRate / 100; ++i) s[std::size_t(start + i)] = i % 2 ? 12000 : -12000;
    return AudioClip("relay", kRate, 1, std::move(s));
}

class BlinkerTest : public ::testing::Test {
protected:
    BlinkerTest() {
        auto made = std::make_unique<engine::OfflineAudioBackend>(kRate);
        out = made.get();
        engine.system<engine::AudioMixer>().set_backend(std::move(made));
        group = &engine.create_object("Indicator");
        for (const char* name : {"Lamp", "Lamp"})
            lamps.push_back(&engine.create_object(name, group));
        blinker = &group->add_component<kit::Blinker>();
        group->set_active(false);
        engine.run_frames(1);
        out->take();
    }

    bool lamps_lit() const {
        bool all = true, any = false;
        for (GameObject* lamp : lamps) {
            all = all && lamp->active_self();
            any = any || lamp->active_self();
        }
        EXPECT_EQ(all, any) << "the lamps flash together";
        return all;
    }

    engine::Engine engine;
    engine::OfflineAudioBackend* out = nullptr;
    GameObject* group = nullptr;
    std::vector<GameObject*> lamps;
    kit::Blinker* blinker = nullptr;
};

TEST_F(BlinkerTest, FlashesInStepWithItsRelayWhileShown) {
    auto& relay = group->add_component<engine::AudioSource>();
    relay.clip = relay_clip();
    blinker->relay = &relay;
    group->set_active(true);
    // Three periods: per frame, whether the lamps are lit and whether that frame's sound holds
    // a burst.
    std::vector<bool> lit, burst;
    for (int i = 0; i < 90; ++i) {
        engine.frame();
        lit.push_back(lamps_lit());
        std::vector<std::int16_t> s = out->take();
        bool loud = false;
        for (std::size_t k = 0; k < s.size(); k += 2) loud = loud || std::abs(s[k]) > 3000;
        burst.push_back(loud);
    }
    std::vector<int> changes, bursts;
    for (int i = 0; i < 90; ++i) {
        if (i > 0 && lit[std::size_t(i)] != lit[std::size_t(i - 1)]) changes.push_back(i);
        if (burst[std::size_t(i)] && (i == 0 || !burst[std::size_t(i - 1)])) bursts.push_back(i);
    }
    EXPECT_TRUE(lit[0]);
    // Lit 15 frames, dark 15: it goes out at frames 15, 45, 75 and comes on at 30, 60.
    EXPECT_EQ(changes, (std::vector<int>{15, 30, 45, 60, 75}));
    // The relay: the tick as it came on (frame 0), then one burst at every change.
    std::vector<int> want = {0};
    want.insert(want.end(), changes.begin(), changes.end());
    ASSERT_EQ(bursts.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(bursts[i], want[i], 1) << i;

    group->set_active(false);
    EXPECT_FALSE(relay.is_playing());
    engine.run_frames(30);
    for (GameObject* lamp : lamps) EXPECT_TRUE(lamp->active_self()) << "left lit when hidden";
}

TEST_F(BlinkerTest, WithoutARelayItFlashesAtItsPeriod) {
    blinker->period = 0.4f;
    engine.run_frames(7);  // hidden: nothing moves
    EXPECT_TRUE(lamps_lit());
    group->set_active(true);
    std::vector<int> changes;
    bool was = true;
    for (int i = 0; i < 60; ++i) {
        engine.frame();
        if (lamps_lit() != was) changes.push_back(i);
        was = lamps_lit();
    }
    // 12 frames lit, 12 dark.
    EXPECT_EQ(changes, (std::vector<int>{12, 24, 36, 48}));
    std::vector<std::int16_t> s = out->take();
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](std::int16_t v) { return v == 0; }));
}

}  // namespace
