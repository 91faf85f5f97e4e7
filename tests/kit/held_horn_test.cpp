// The horn heard through the offline backend while it is held: by its key, its pad button or a
// finger on its button it sounds for as long as it is held - past the end of its clip, which
// loops - and falls silent within two frames of the release; a tap sounds the short blast and no
// more. Where it starts and stops, no sample jumps by more than the tone's own slope. The horn's
// clip here is a 200 Hz sine at half of full scale, one second long.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/offline_audio_backend.h"
#include "kit/vehicle/held_horn.h"
#include "tests/engine/ui_fixture.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::OfflineAudioBackend;

constexpr int kRate = 8000;
constexpr double kHz = 200, kAmplitude = 0.5;
constexpr int kWindow = kRate / 60;  // one frame's stretch

class HeldHornTest : public ui_test::UiTest {
protected:
    HeldHornTest() {
        auto made = std::make_unique<OfflineAudioBackend>(kRate);
        out = made.get();
        engine.system<engine::AudioMixer>().set_backend(std::move(made));
        source = &engine.create_object("Horn_sound").add_component<AudioSource>();
        source->clip = AudioClip::tone("horn", kHz, 1, float(kAmplitude), kRate);
        horn = &source->game_object().add_component<kit::HeldHorn>();
        horn->source = source;
        horn->button = "Horn";
        horn->key = engine::Key::h;
        horn->pad = engine::GamepadButton::west;
        button("Horn", canvas, {0, 0}).add_listener([this] { horn->toot(); });
        engine.run_frames(2);
        out->take();
    }

    // The loudness (RMS, of full scale) of each frame's stretch of the left side.
    std::vector<double> windows(const std::vector<std::int16_t>& s) const {
        std::vector<double> w;
        for (std::size_t at = 0; at + 2 * kWindow <= s.size(); at += 2 * kWindow) {
            double sum = 0;
            for (std::size_t i = at; i < at + 2 * kWindow; i += 2) sum += double(s[i]) * s[i];
            w.push_back(std::sqrt(sum / kWindow) / 32768);
        }
        return w;
    }

public:
    // A finger on the horn button, or lifted from it.
    void finger(bool down) {
        if (down)
            ui.pointer_down(at());
        else
            ui.pointer_up(at());
    }

    OfflineAudioBackend* out = nullptr;
    AudioSource* source = nullptr;
    kit::HeldHorn* horn = nullptr;
    engine::Input& input = engine.system<engine::Input>();
};

// The largest difference between two neighbouring samples, of full scale.
double largest_step(const std::vector<std::int16_t>& s) {
    double most = 0;
    for (std::size_t i = 2; i < s.size(); ++i)
        most = std::max(most, std::abs(s[i] - s[i - 2]) / 32768.0);
    return most;
}

// The tone's own slope: its steepest step between two samples.
const double kOwnStep = kAmplitude * 2 * std::numbers::pi * kHz / kRate;

struct Hold {
    const char* how;
    void (*hold)(HeldHornTest& t, bool down);
};

class HeldHornHolds : public HeldHornTest, public ::testing::WithParamInterface<Hold> {};

// Held for 1.5 s, half a second past the clip's end, then let go.
TEST_P(HeldHornHolds, SoundsAsLongAsItIsHeldAndStopsWithoutAClick) {
    GetParam().hold(*this, true);
    engine.run_frames(90);
    GetParam().hold(*this, false);
    engine.run_frames(30);
    std::vector<std::int16_t> s = out->take();
    std::vector<double> w = windows(s);
    ASSERT_EQ(w.size(), 120u);
    // The first frame's stretch swells in; from the second to the release it is the full tone.
    for (std::size_t i = 2; i < 90; ++i)
        ASSERT_NEAR(w[i], kAmplitude / std::sqrt(2.0), 0.03) << "frame " << i;
    // Let go, it dies away within two frames and is silent from then on.
    for (std::size_t i = 92; i < 120; ++i) ASSERT_EQ(w[i], 0) << "frame " << i;
    EXPECT_FALSE(horn->sounding());
    EXPECT_LE(largest_step(s), kOwnStep * 1.05);
}

INSTANTIATE_TEST_SUITE_P(
    Kit, HeldHornHolds,
    ::testing::Values(
        Hold{"key", [](HeldHornTest& t, bool down) { t.input.set_key(engine::Key::h, down); }},
        Hold{"pad", [](HeldHornTest& t,
                       bool down) { t.input.set_button(engine::GamepadButton::west, down); }},
        // A finger on the button; lifting it clicks the button, which taps the horn as well.
        Hold{"finger", [](HeldHornTest& t, bool down) { t.finger(down); }}),
    [](const auto& info) { return std::string(info.param.how); });

// A tap - the button's click with nothing held - sounds the short blast, then stops.
TEST_F(HeldHornTest, ATapSoundsTheShortBlast) {
    ui.click(at());
    EXPECT_EQ(clicks, std::vector<std::string>{"Horn"});
    engine.run_frames(60);
    std::vector<std::int16_t> s = out->take();
    std::vector<double> w = windows(s);
    auto heard = std::count_if(w.begin(), w.end(), [](double level) { return level > 0.1; });
    // 0.4 s is 24 frames, plus the frame it dies away in.
    EXPECT_GE(heard, 24);
    EXPECT_LE(heard, 26);
    EXPECT_FALSE(horn->sounding());
    EXPECT_LE(largest_step(s), kOwnStep * 1.05);
}

// A press away from the button, and a button that is hidden, sound nothing.
TEST_F(HeldHornTest, APressElsewhereOrOnAHiddenButtonIsSilent) {
    ui.pointer_down(at({600, 300}));
    engine.run_frames(10);
    ui.pointer_up(at({600, 300}));
    engine.find("Horn")->set_active(false);
    ui.pointer_down(at());
    engine.run_frames(10);
    std::vector<std::int16_t> s = out->take();
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](std::int16_t v) { return v == 0; }));
}

}  // namespace
