// Tests for the way sound reaches a device: the ring between the game's thread and the device's
// (waits for its priming before it gives sound, gives silence when dry and primes again, drops
// the oldest frames when it lags and the newest when full), and the SDL backend, which opens on
// SDL's dummy driver and, when no device opens, leaves the game silent after one log line. The
// ring is driven from one thread here; the backend's device thread only reads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_ring.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Mono frames 1, 2, 3, ... from `first`.
std::vector<std::int16_t> counting(int first, int count) {
    std::vector<std::int16_t> v(std::size_t(count), 0);
    std::iota(v.begin(), v.end(), std::int16_t(first));
    return v;
}

std::vector<std::int16_t> take(AudioRing& ring, int frames) {
    std::vector<std::int16_t> out(std::size_t(frames * ring.channels()), -1);
    ring.read(out);
    return out;
}

TEST(AudioRing, WaitsUntilPrimedThenGivesSoundThenSilenceAndPrimesAgain) {
    AudioRing ring(64, 1, 8, 32);
    ring.write(counting(1, 5));
    EXPECT_EQ(take(ring, 4), std::vector<std::int16_t>(4, 0)) << "not primed yet";
    EXPECT_EQ(ring.buffered(), 5u);
    ring.write(counting(6, 5));
    EXPECT_EQ(take(ring, 4), counting(1, 4));
    // Dry after frame 10: the rest of the block is silence, and it waits for 8 frames again.
    EXPECT_EQ(take(ring, 8), (std::vector<std::int16_t>{5, 6, 7, 8, 9, 10, 0, 0}));
    ring.write(counting(11, 7));
    EXPECT_EQ(take(ring, 2), std::vector<std::int16_t>(2, 0));
    ring.write(counting(18, 1));
    EXPECT_EQ(take(ring, 2), counting(11, 2));
    EXPECT_EQ(ring.frames_dropped(), 0u);
    EXPECT_EQ(ring.frames_short(), 2u) << "the block that ran dry; waiting to prime is not short";
}

TEST(AudioRing, DropsTheOldestWhenItLagsAndTheNewestWhenFull) {
    AudioRing ring(16, 2, 2, 6);
    std::vector<std::int16_t> stereo;
    for (int i = 1; i <= 10; ++i) stereo.insert(stereo.end(), {std::int16_t(i), std::int16_t(-i)});
    ring.write(stereo);
    // Ten frames wait but at most six may: the reader skips to frame 5.
    EXPECT_EQ(take(ring, 2), (std::vector<std::int16_t>{5, -5, 6, -6}));
    EXPECT_EQ(ring.frames_dropped(), 4u);
    EXPECT_EQ(ring.buffered(), 4u);
    // Twenty more do not fit in sixteen: the last eight are lost.
    std::vector<std::int16_t> more(40, 7);
    ring.write(more);
    EXPECT_EQ(ring.buffered(), 16u);
    EXPECT_EQ(ring.frames_dropped(), 12u);
}

// SDL reads SDL_AUDIODRIVER each time its audio starts; the test puts back what was there.
class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        Log::instance().clear();
        if (const char* was = std::getenv("SDL_AUDIODRIVER")) saved_ = was;
    }
    void TearDown() override {
        if (saved_.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
    }
    std::size_t lines() const { return Log::instance().lines().size(); }

    std::string saved_;
};

TEST_F(SdlAudio, OpensOnTheDummyDriverAndTakesTheMixersSound) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<SdlAudioBackend> backend = SdlAudioBackend::open();
    ASSERT_TRUE(backend);
    EXPECT_GT(backend->rate(), 0);
    const AudioRing& ring = backend->ring();
    int rate = backend->rate();

    Engine engine;
    auto& source = engine.create_object("Speaker").add_component<AudioSource>();
    source.clip = AudioClip::tone("tone", 440, 1);
    AudioMixer& mixer = engine.system<AudioMixer>();
    mixer.set_backend(std::move(backend));
    source.play();
    engine.run_frames(30);
    // Half a second of frames went into the ring, whatever the device has taken since.
    EXPECT_EQ(ring.frames_written(), std::uint64_t(rate / 2));
    EXPECT_TRUE(source.is_playing());
    mixer.set_backend(nullptr);  // closes the device
}

TEST_F(SdlAudio, WithoutADeviceTheGameIsSilentAfterOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    Engine engine;
    auto& source = engine.create_object("Speaker").add_component<AudioSource>();
    source.clip = AudioClip::silence("one second", 1);
    AudioMixer& mixer = engine.system<AudioMixer>();
    std::size_t before = lines();
    EXPECT_FALSE(use_sdl_audio(mixer));
    ASSERT_EQ(lines(), before + 1);
    const LogLine& line = Log::instance().lines().back();
    EXPECT_EQ(line.text.rfind("audio: no sound", 0), 0u) << line.text;
    // The mixer goes on as before on the null backend.
    source.play();
    engine.run_frames(10);
    EXPECT_TRUE(source.is_playing());
    EXPECT_EQ(lines(), before + 1);
}

}  // namespace
