// Tests for engine::AudioSource and the mixer: a clip plays for exactly its length in unscaled
// time (so a time scale of 0 stops nothing), pause holds the position and unpause resumes it, stop
// and play restart, loops go on until the flag is cleared, one-shots end by themselves beside the
// clip, a source that is disabled, deactivated or destroyed falls silent, and the backend is fed
// every stretch of time with each voice's gain and the master volume.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Frames of the default virtual clock (1/60 s).
constexpr int kFramesPerSecond = 60;

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::instance().clear();
        source.clip = AudioClip::silence("one second", 1.0);
    }

    // Runs frames and tells whether the source was playing after each of them.
    std::vector<bool> playing_over(int frames) {
        std::vector<bool> out;
        for (int i = 0; i < frames; ++i) {
            engine.frame();
            out.push_back(source.is_playing());
        }
        return out;
    }
    // The number of frames after which the source falls silent, at most `limit`.
    int frames_until_silent(int limit) {
        for (int i = 0; i < limit; ++i) {
            if (!source.is_playing()) return i;
            engine.frame();
        }
        return source.is_playing() ? -1 : limit;
    }

    Engine engine;
    GameObject& object = engine.create_object("Speaker");
    AudioSource& source = object.add_component<AudioSource>();
};

TEST_F(AudioSourceTest, AClipPlaysForExactlyItsLength) {
    EXPECT_FALSE(source.is_playing());
    source.play();
    EXPECT_TRUE(source.is_playing());
    EXPECT_EQ(frames_until_silent(200), kFramesPerSecond);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnpauseResumesIt) {
    source.play();
    engine.run_frames(20);
    source.pause();
    EXPECT_FALSE(source.is_playing());
    engine.run_frames(300);
    EXPECT_FALSE(source.is_playing());
    source.unpause();
    EXPECT_TRUE(source.is_playing());
    EXPECT_EQ(frames_until_silent(200), kFramesPerSecond - 20);
}

TEST_F(AudioSourceTest, StopEndsAtOnceAndPlayRestartsFromTheStart) {
    source.play();
    engine.run_frames(30);
    source.stop();
    EXPECT_FALSE(source.is_playing());
    source.play();
    engine.run_frames(30);
    source.play();  // again while playing: from the start
    EXPECT_EQ(frames_until_silent(200), kFramesPerSecond);
}

TEST_F(AudioSourceTest, ALoopPlaysOnUntilTheFlagIsClearedThenEndsItsPass) {
    source.loop = true;
    source.play();
    engine.run_frames(10 * kFramesPerSecond + 15);
    EXPECT_TRUE(source.is_playing());
    source.loop = false;
    EXPECT_EQ(frames_until_silent(200), kFramesPerSecond - 15);
}

TEST_F(AudioSourceTest, TimeScaleZeroDoesNotStopOrStretchSound) {
    engine.time().set_time_scale(0);
    source.play_one_shot(AudioClip::silence("half", 0.5));
    EXPECT_EQ(frames_until_silent(200), kFramesPerSecond / 2);
    engine.time().set_time_scale(3);
    source.play();
    EXPECT_EQ(frames_until_silent(200), kFramesPerSecond);
}

TEST_F(AudioSourceTest, OneShotsEndByThemselvesBesideTheClip) {
    source.play();
    engine.run_frames(50);
    source.play_one_shot(AudioClip::silence("two seconds", 2.0), 0.5f);
    // The clip ends at frame 60, the one-shot 2 s after it began, at frame 170.
    EXPECT_EQ(frames_until_silent(400), 2 * kFramesPerSecond);
    EXPECT_EQ(engine.system<AudioMixer>().voice_count(), 0u);
}

TEST_F(AudioSourceTest, StopAndPauseReachOneShotsToo) {
    source.play_one_shot(AudioClip::silence("two seconds", 2.0));
    source.pause();
    EXPECT_FALSE(source.is_playing());
    source.unpause();
    EXPECT_TRUE(source.is_playing());
    source.stop();
    EXPECT_FALSE(source.is_playing());
}

TEST_F(AudioSourceTest, DisablingDeactivatingOrDestroyingTheSourceSilencesIt) {
    source.play();
    source.set_enabled(false);
    EXPECT_FALSE(source.is_playing());
    source.set_enabled(true);
    source.play();
    object.set_active(false);
    EXPECT_FALSE(source.is_playing());
    object.set_active(true);
    source.play();
    engine.destroy(object);
    engine.frame();
    EXPECT_EQ(engine.system<AudioMixer>().voice_count(), 0u);
}

TEST_F(AudioSourceTest, AnInactiveSourceOrAnEmptyClipIsALogLineAndNoSound) {
    object.set_active(false);
    source.play();
    object.set_active(true);
    EXPECT_FALSE(source.is_playing());
    source.clip = AudioClip();
    source.play();
    source.play_one_shot(AudioClip());
    EXPECT_FALSE(source.is_playing());
    const auto& lines = Log::instance().lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text,
              "audio: Speaker (AudioSource) is disabled or inactive; play is ignored");
    EXPECT_EQ(lines[1].text, "audio: Speaker (AudioSource) has no sound to play");
    EXPECT_EQ(lines[2].text, "audio: Speaker (AudioSource) has no sound to play once");
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWheneverTheSourceIsEnabled) {
    AudioSource& music = engine.create_object("Music").add_component<AudioSource>();
    EXPECT_FALSE(music.is_playing());
    music.set_enabled(false);
    music.clip = AudioClip::silence("track", 5.0);
    music.play_on_awake = true;
    music.set_enabled(true);
    EXPECT_TRUE(music.is_playing());
}

// Records what the mixer hands the backend.
struct Stretch {
    std::int64_t ticks;
    float master;
    std::vector<AudioVoice> voices;
};

class RecordingBackend final : public AudioBackend {
public:
    explicit RecordingBackend(std::vector<Stretch>& out) : out_(out) {}
    void mix(std::span<const AudioVoice> voices, std::int64_t ticks, float master) override {
        out_.push_back({ticks, master, {voices.begin(), voices.end()}});
    }

private:
    std::vector<Stretch>& out_;
};

TEST_F(AudioSourceTest, TheBackendHearsEveryStretchWithGainsPositionsAndMaster) {
    std::vector<Stretch> stretches;
    AudioMixer& mixer = engine.system<AudioMixer>();
    mixer.set_backend(std::make_unique<RecordingBackend>(stretches));
    mixer.set_master_volume(0.5f);
    source.volume = 0.8f;
    source.play();
    source.play_one_shot(AudioClip::silence("blip", 0.1), 0.5f);
    engine.run_frames(3);
    source.volume = 2;  // out of range: used as 1
    engine.frame();

    ASSERT_EQ(stretches.size(), 4u);
    std::int64_t frame = kTicksPerSecond / kFramesPerSecond;
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        const Stretch& s = stretches[i];
        EXPECT_EQ(s.ticks, frame);
        EXPECT_FLOAT_EQ(s.master, 0.5f);
        ASSERT_EQ(s.voices.size(), 2u);
        EXPECT_EQ(s.voices[0].position_ticks, std::int64_t(i) * frame);
        EXPECT_FLOAT_EQ(s.voices[0].gain, i < 3 ? 0.8f : 1.0f);
        EXPECT_FLOAT_EQ(s.voices[1].gain, i < 3 ? 0.4f : 0.5f);
        EXPECT_TRUE(s.voices[1].one_shot);
    }
    mixer.set_master_volume(-3);
    EXPECT_FLOAT_EQ(mixer.master_volume(), 0);
}

TEST_F(AudioSourceTest, AGroupsVolumeScalesItsSourcesAndLeavesTheOtherGroupAlone) {
    std::vector<Stretch> stretches;
    AudioMixer& mixer = engine.system<AudioMixer>();
    mixer.set_backend(std::make_unique<RecordingBackend>(stretches));
    AudioSource& music = engine.create_object("music").add_component<AudioSource>();
    music.clip = AudioClip::silence("song", 1.0);
    music.group = AudioGroup::music;
    source.volume = 0.8f;
    source.play();
    music.play();
    mixer.set_group_volume(AudioGroup::effects, 0.25f);
    engine.frame();
    // A voice already playing follows a later change.
    mixer.set_group_volume(AudioGroup::effects, 7);
    engine.frame();

    ASSERT_EQ(stretches.size(), 2u);
    ASSERT_EQ(stretches[0].voices.size(), 2u);
    EXPECT_FLOAT_EQ(stretches[0].voices[0].gain, 0.2f);
    EXPECT_FLOAT_EQ(stretches[0].voices[1].gain, 1.0f);
    EXPECT_FLOAT_EQ(stretches[1].voices[0].gain, 0.8f) << "a group volume above 1 is used as 1";
    EXPECT_FLOAT_EQ(mixer.group_volume(AudioGroup::effects), 1.0f);
    EXPECT_FLOAT_EQ(mixer.group_volume(AudioGroup::music), 1.0f);
}

}  // namespace
