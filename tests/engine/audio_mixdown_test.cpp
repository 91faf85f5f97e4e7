// Tests for what the mixer's voices sound like (engine::Mixdown through the offline backend):
// a clip comes out at its pitch and its own rate converted to the output's, continuous across
// the uneven stretches of the frame loop; a loop wraps without a seam; pitch is read live and a
// voice at pitch p ends after its length / p; voices add up, scaled by volume and master volume,
// loud sums bend smoothly below -1 dBFS; volume changes and stops glide; paused and held
// (pitch 0) voices keep their place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/offline_audio_backend.h"
#include "engine/core/engine.h"

using namespace engine;

namespace {

constexpr int kOutRate = 8000;
constexpr int kSlope = 5;  // a ramp clip: sample i is 5 i, below the bend near full scale

AudioClip ramp(int rate, int frames) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) s[std::size_t(i)] = std::int16_t(kSlope * i);
    return AudioClip("ramp", rate, 1, std::move(s));
}

AudioClip constant(std::int16_t value, int frames, int channels = 1) {
    return AudioClip("constant", kOutRate, channels,
                     std::vector<std::int16_t>(std::size_t(frames * channels), value));
}

class Mixdown : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = std::make_unique<OfflineAudioBackend>(kOutRate);
        out = made.get();
        engine.system<AudioMixer>().set_backend(std::move(made));
    }

    AudioSource& speaker(AudioClip clip, float pitch = 1) {
        auto& s = engine.create_object("Speaker").add_component<AudioSource>();
        s.clip = std::move(clip);
        s.pitch = pitch;
        return s;
    }
    // Left and right of output frame k.
    int left(std::size_t k) const { return out->samples().at(2 * k); }
    int right(std::size_t k) const { return out->samples().at(2 * k + 1); }
    std::size_t frames() const { return out->samples().size() / 2; }

    Engine engine;
    OfflineAudioBackend* out = nullptr;
};

struct RateCase {
    const char* name;
    int clip_rate;
    float pitch;
};

void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.name;
}

class ClipRates : public Mixdown, public ::testing::WithParamInterface<RateCase> {};

// A ramp read at any speed is still a ramp: output frame k is clip position
// k x pitch x clip rate / output rate, interpolated, so any seam between stretches would show.
TEST_P(ClipRates, AClipComesOutAtItsPitchAndRateWithoutSeams) {
    const RateCase& c = GetParam();
    const int length = 4000;
    AudioSource& s = speaker(ramp(c.clip_rate, length), c.pitch);
    s.play();
    engine.run_frames(90);  // 1.5 s in stretches of 133 or 134 frames
    ASSERT_EQ(frames(), std::size_t(1.5 * kOutRate));
    double step = double(c.pitch) * c.clip_rate / kOutRate;
    std::size_t sounding = 0;
    for (std::size_t k = 0; k < frames(); ++k) {
        double at = double(k) * step;
        int expected = at < length - 1 ? int(std::lround(kSlope * at)) : 0;
        if (at >= length) {
            ASSERT_EQ(left(k), 0) << "frame " << k;
        } else if (at < length - 1) {
            ASSERT_NEAR(left(k), expected, 1) << "frame " << k;
            ++sounding;
        }
        ASSERT_EQ(left(k), right(k)) << "a mono clip plays on both sides";
    }
    EXPECT_NEAR(double(sounding), (length - 1) / step, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Rates, ClipRates,
                         ::testing::Values(RateCase{"SameRate", 8000, 1},
                                           RateCase{"OctaveUp", 8000, 2},
                                           RateCase{"OctaveDown", 8000, 0.5f},
                                           RateCase{"HalfRateClip", 4000, 1},
                                           RateCase{"DoubleRateClip", 16000, 1},
                                           RateCase{"HalfRateClipFaster", 4000, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mixdown, AVoiceAtPitchPEndsAfterItsLengthOverP) {
    // One second of sound: 60 frames at pitch 1, 30 at pitch 2, 120 at pitch 0.5.
    for (auto [pitch, frames_playing] : {std::pair{1.0f, 60}, {2.0f, 30}, {0.5f, 120}}) {
        AudioSource& s = speaker(constant(100, kOutRate), pitch);
        s.play();
        int frames = 0;
        while (s.is_playing() && frames < 500) {
            engine.frame();
            ++frames;
        }
        EXPECT_EQ(frames, frames_playing) << "pitch " << pitch;
    }
}

TEST_F(Mixdown, ALoopWrapsWithoutASeam) {
    // 100 frames of a sine of exactly 5 cycles, looped for 0.5 s (40 passes).
    const int n = 100;
    std::vector<std::int16_t> cycle(n);
    for (int i = 0; i < n; ++i)
        cycle[std::size_t(i)] =
            std::int16_t(std::lround(10000 * std::sin(2 * std::numbers::pi * 5 * i / n)));
    AudioSource& s = speaker(AudioClip("sine", kOutRate, 1, cycle));
    s.loop = true;
    s.play();
    engine.run_frames(30);
    ASSERT_EQ(frames(), std::size_t(kOutRate / 2));
    for (std::size_t k = 0; k < frames(); ++k) ASSERT_NEAR(left(k), cycle[k % n], 1) << k;
    EXPECT_TRUE(s.is_playing());
}

TEST_F(Mixdown, PitchIsReadLiveAndTheSoundStaysContinuous) {
    AudioSource& s = speaker(ramp(kOutRate, 4000));
    s.play();
    engine.run_frames(6);  // 800 frames at pitch 1: the ramp reaches 6400
    s.pitch = 2;
    engine.run_frames(6);  // 800 more at pitch 2: 1600 clip frames further
    ASSERT_EQ(frames(), 1600u);
    EXPECT_NEAR(left(799), kSlope * 799, 1);
    EXPECT_NEAR(left(800), kSlope * 800, 2);
    EXPECT_NEAR(left(1599), kSlope * (800 + 2 * 799), 2);
    for (std::size_t k = 1; k < frames(); ++k)
        ASSERT_LE(std::abs(left(k) - left(k - 1)), 2 * kSlope + 1);
}

TEST_F(Mixdown, VoicesAddUpScaledByVolumeAndMasterAndClampAtFullScale) {
    AudioSource& a = speaker(constant(10000, kOutRate));
    AudioSource& b = speaker(constant(6000, kOutRate));
    a.play();
    b.play();
    engine.frame();
    EXPECT_EQ(left(10), 16000);
    b.volume = 0.5f;
    engine.frame();
    EXPECT_EQ(left(frames() - 1), 13000);
    engine.system<AudioMixer>().set_master_volume(0.5f);
    engine.frame();
    EXPECT_EQ(left(frames() - 1), 6500);
    // A one-shot rides on its source's volume times its own scale.
    a.play_one_shot(constant(4000, kOutRate), 0.5f);
    engine.frame();
    EXPECT_EQ(left(frames() - 1), 7500);
}

TEST_F(Mixdown, LoudSumsBendBelowMinusOneDecibelWithoutWrapping) {
    // Up to 70 % of full scale a sum passes unchanged; above it grows ever more slowly and stays
    // under -1 dBFS (29204) however loud.
    auto heard = [&](std::vector<std::int16_t> levels) {
        std::vector<AudioSource*> playing;
        for (std::int16_t level : levels) {
            playing.push_back(&speaker(constant(level, kOutRate)));
            playing.back()->play();
        }
        engine.frame();
        for (AudioSource* s : playing) s->stop();
        return left(frames() - 1);
    };
    EXPECT_EQ(heard({20000}), 20000);
    EXPECT_EQ(heard({-11000, -11000}), -22000);
    int past_knee = heard({25000});
    EXPECT_LT(past_knee, 25000);
    EXPECT_GT(past_knee, 24000);
    int loud = heard({30000, 30000});
    EXPECT_GT(loud, 29000);
    EXPECT_LE(loud, 29204);
    EXPECT_GT(loud, past_knee);
    int very_loud = heard({-30000, -30000, -30000, -30000});
    EXPECT_LT(very_loud, -29000);
    EXPECT_GE(very_loud, -29204);
}

TEST_F(Mixdown, StereoKeepsItsSidesAndWiderClipsPlayTheirFirstTwo) {
    speaker(AudioClip("stereo", kOutRate, 2, {1000, -1000, 1000, -1000, 1000, -1000})).play();
    speaker(AudioClip("four", kOutRate, 4, {100, 200, 300, 400, 100, 200, 300, 400})).play();
    engine.frame();
    EXPECT_EQ(left(0), 1100);
    EXPECT_EQ(right(0), -800);
}

// A volume change glides across the frame's stretch, at 15 frames a second as at 60; a voice
// stopped before its end fades out instead of stopping dead.
TEST(MixdownGlide, VolumeChangesAndStopsGlideInsteadOfSteppingAtAnyFrameRate) {
    for (int frame_rate : {60, 15}) {
        EngineConfig config;
        config.clock = std::make_unique<VirtualClock>(kTicksPerSecond / frame_rate);
        Engine engine(std::move(config));
        auto made = std::make_unique<OfflineAudioBackend>(kOutRate);
        const std::vector<std::int16_t>& out = made->samples();
        engine.system<AudioMixer>().set_backend(std::move(made));
        auto& s = engine.create_object("Speaker").add_component<AudioSource>();
        s.clip = constant(20000, 80000);
        s.loop = true;
        s.play();
        engine.run_frames(2);
        auto largest_step = [&](std::size_t from) {
            int step = 0;
            for (std::size_t k = 2 * from + 2; k < out.size(); k += 2)
                step = std::max(step, std::abs(out[k] - out[k - 2]));
            return step;
        };
        std::size_t from = out.size() / 2;
        for (float volume : {0.2f, 1.0f, 0.5f}) {
            s.volume = volume;
            engine.run_frames(1);
        }
        // A change of 0.8 × 20000 spread over one frame's stretch.
        const int stretch = kOutRate / frame_rate;
        EXPECT_LE(largest_step(from), 16000 / stretch + 2) << frame_rate << " fps";
        from = out.size() / 2;
        s.stop();
        engine.run_frames(1);
        EXPECT_LE(largest_step(from), 10000 / (kOutRate / 200) + 2) << frame_rate << " fps";
        EXPECT_EQ(out.back(), 0);
    }
}

TEST_F(Mixdown, PausedAndHeldVoicesAreSilentOrStillAndKeepTheirPlace) {
    AudioSource& s = speaker(ramp(kOutRate, 4000));
    s.play();
    engine.run_frames(3);  // to clip frame 400
    s.pause();
    engine.run_frames(3);
    // Paused, it fades out over 5 ms (40 frames) from where it stood, then is silent.
    constexpr std::size_t kFade = kOutRate / 200;
    EXPECT_GE(left(400), kSlope * 390);
    for (std::size_t k = 401; k < 400 + kFade; ++k) ASSERT_LT(left(k), left(k - 1)) << k;
    for (std::size_t k = 400 + kFade; k < 800; ++k) ASSERT_EQ(left(k), 0);
    s.unpause();
    engine.run_frames(3);
    EXPECT_NEAR(left(800), kSlope * 400, 1);
    // A pitch of 0, or one that is not a number, holds the voice on one sample.
    for (float held : {0.0f, -1.0f, std::nanf("")}) {
        s.pitch = held;
        std::size_t from = frames();
        engine.run_frames(3);
        EXPECT_TRUE(s.is_playing());
        for (std::size_t k = from + 1; k < frames(); ++k) ASSERT_EQ(left(k), left(from)) << held;
    }
}

}  // namespace
