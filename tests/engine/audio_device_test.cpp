// Tests for the way sound reaches a device: the ring between the game's thread and the device's
// (waits for its priming before it gives sound, gives silence when dry and primes again, skips
// what waits before it starts, drops the oldest frames when it lags and the newest when full,
// fades at those edges, at a slow, uneven frame rate neither runs dry nor drops, and takes its
// lag from the steady frames, not from the long ones a level starts with), and the SDL
// backend, which opens on SDL's dummy driver and, when no device opens, leaves the game silent
// after one log line. The ring is driven from one thread here; the backend's device thread only
// reads it.
#include <gtest/gtest.h>

#include <algorithm>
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
    // Writes of two frames and reads of two: the priming of 8 is more than a write and a half
    // and a read.
    AudioRing ring(64, 1, 8, 32);
    ring.write(counting(1, 2));
    ring.write(counting(3, 2));
    EXPECT_EQ(take(ring, 2), std::vector<std::int16_t>(2, 0)) << "not primed yet";
    EXPECT_EQ(ring.buffered(), 4u);
    ring.write(counting(5, 2));
    ring.write(counting(7, 2));
    EXPECT_EQ(take(ring, 2), counting(1, 2));
    EXPECT_EQ(take(ring, 4), counting(3, 4));
    // Dry after frame 8: the rest of the block is silence, and it waits for 8 frames again.
    EXPECT_EQ(take(ring, 4), (std::vector<std::int16_t>{7, 8, 0, 0}));
    for (int first : {9, 11, 13}) ring.write(counting(first, 2));
    EXPECT_EQ(take(ring, 2), std::vector<std::int16_t>(2, 0));
    ring.write(counting(15, 2));
    EXPECT_EQ(take(ring, 2), counting(9, 2));
    EXPECT_EQ(ring.frames_dropped(), 0u);
    EXPECT_EQ(ring.frames_short(), 2u) << "the block that ran dry; waiting to prime is not short";
}

// With an edge the sound fades in where it starts, fades out where it runs dry and crosses over
// where the oldest frames are dropped.
TEST(AudioRing, FadesAtItsEdgesInsteadOfClicking) {
    AudioRing ring(64, 1, 6, 14, 3);
    auto write = [&](int frames, std::int16_t value) {
        for (int i = 0; i < frames; ++i) ring.write(std::vector<std::int16_t>{value});
    };
    write(6, 800);
    EXPECT_EQ(take(ring, 3), (std::vector<std::int16_t>{200, 400, 600}));
    EXPECT_EQ(take(ring, 4), (std::vector<std::int16_t>{600, 400, 200, 0})) << "dry after 3";
    write(7, 100);
    EXPECT_EQ(take(ring, 1), (std::vector<std::int16_t>{50})) << "primed again, one skipped";
    EXPECT_EQ(ring.frames_skipped(), 1u);
    // Fifteen frames wait, more than the most of 14: down to the priming of 6, from the dropped
    // 100s across to the kept 900s.
    write(10, 900);
    EXPECT_EQ(take(ring, 4), (std::vector<std::int16_t>{300, 500, 700, 900}));
    EXPECT_EQ(ring.frames_dropped(), 9u);
}

TEST(AudioRing, SkipsWhatWaitsBeforeItStartsDropsWhenItLagsAndTheNewestWhenFull) {
    AudioRing ring(16, 2, 2, 6);
    auto frame = [](int i) { return std::vector<std::int16_t>{std::int16_t(i), std::int16_t(-i)}; };
    // Five frames of one-frame writes wait before the sound starts; it primes with two writes
    // and a block (3), and starts there.
    for (int i = 1; i <= 5; ++i) ring.write(frame(i));
    EXPECT_EQ(take(ring, 1), frame(3));
    EXPECT_EQ(ring.frames_skipped(), 2u);
    // Eight more arrive while it plays: ten wait, more than five writes and two blocks (9), so
    // it drops down to the priming (4).
    for (int i = 6; i <= 13; ++i) ring.write(frame(i));
    EXPECT_EQ(take(ring, 2), (std::vector<std::int16_t>{10, -10, 11, -11}));
    EXPECT_EQ(ring.frames_dropped(), 6u);
    EXPECT_EQ(ring.buffered(), 2u);
    // Twenty more do not fit in the fourteen free: the last six are lost.
    std::vector<std::int16_t> more(40, 7);
    ring.write(more);
    EXPECT_EQ(ring.buffered(), 16u);
    EXPECT_EQ(ring.frames_dropped(), 12u);
}

// A game at 15-19 frames a second writes 2500-3200 frames at a time while a 48 kHz device reads
// blocks of 1024 every 21.3 ms: after its first priming the device never runs dry and nothing is
// dropped, and what it plays is every written frame from there on, in order.
TEST(AudioRing, ASlowUnevenFrameRateNeitherRunsDryNorDrops) {
    AudioRing ring(32768, 1, 2048, 7200);
    const int kRate = 48000, kBlock = 1024;
    std::int64_t written = 0, read = 0, next = 0;  // frames
    double game = 0, device = 0;                   // seconds
    bool in_order = true;
    for (int frame = 0; frame < 600; ++frame) {
        game += frame % 3 == 0 ? 1.0 / 15 : (frame % 3 == 1 ? 1.0 / 19 : 1.0 / 17);
        // The device reads every block that falls due before the game's next write.
        for (; device + double(kBlock) / kRate <= game; device += double(kBlock) / kRate) {
            std::vector<std::int16_t> block = take(ring, kBlock);
            for (std::int16_t v : block)
                if (read > 0 || v != 0) {
                    // The first frame heard may be any (what waited before is skipped).
                    if (read == 0) next = v - 1;
                    in_order = in_order && v == std::int16_t(next % 30000 + 1);
                    ++next;
                    ++read;
                }
        }
        std::int64_t due = std::int64_t(game * kRate);
        std::vector<std::int16_t> stretch;
        for (; written < due; ++written) stretch.push_back(std::int16_t(written % 30000 + 1));
        ring.write(stretch);
    }
    EXPECT_GT(read, 30 * kRate);
    EXPECT_TRUE(in_order);
    EXPECT_EQ(ring.frames_dropped(), 0u);
    EXPECT_EQ(ring.frames_short(), 0u);
    EXPECT_GE(ring.steady_write(), 2500u);
}

// What a device heard of a run of writes: the game writes each frame's stretch as the frame
// ends (a write of n frames is n / 48000 s of the game's time), and a 48 kHz device that opened
// before the first write reads a block of 1024 every 21.3 ms, `phase` of a block after the game's
// clock started.
struct Heard {
    std::uint64_t dropped = 0;
    std::size_t silent_after_start_up = 0;    // frames of silence read past the first 2 s
    std::size_t most_lag_after_start_up = 0;  // frames waiting after a write, past the first 2 s
};

Heard play_writes(const std::vector<std::size_t>& writes, double phase) {
    AudioRing ring(32768, 1, 2048, 7200, 96);
    const int kRate = 48000, kBlock = 1024;
    Heard heard;
    std::int64_t game = 0;  // frames of the game's time
    double device = phase * kBlock;
    std::vector<std::int16_t> block(kBlock);
    for (std::size_t frames : writes) {
        game += std::int64_t(frames);
        for (; device + kBlock <= double(game); device += kBlock) {
            ring.read(block);
            if (device > 2.0 * kRate)
                heard.silent_after_start_up +=
                    std::size_t(std::count(block.begin(), block.end(), 0));
        }
        ring.write(std::vector<std::int16_t>(frames, 1000));
        if (game > 2 * kRate)
            heard.most_lag_after_start_up =
                std::max(heard.most_lag_after_start_up, ring.buffered());
    }
    heard.dropped = ring.frames_dropped();
    return heard;
}

// A city level's first frames as the game wrote them at 15 frames a second (two runs on this
// machine: the frame that loads the level, cut to a third of a second, and two or three slow
// first draws), or a level loaded from the menu's 60 frames a second; then 30 s of steady
// frames. The sound must start at the lag the steady frames need: started at the lag the long
// frames would need, it is left a third of a second late and later cuts thousands of frames to
// catch up. A frame rate that never settles (every other frame three times as long) still
// starts, at the lag its longer frames need.
TEST(AudioRing, TheLongFramesOfALevelsStartDoNotSetItsLag) {
    struct Case {
        const char* name;
        std::vector<std::size_t> start, steady;  // frames a write; the steady ones cycle
    };
    std::vector<std::size_t> menu(30, 800);
    menu.insert(menu.end(), {16000, 16000});
    const std::vector<std::size_t> fps_15_to_19 = {3200, 2526, 2823};
    const Case cases[] = {
        {"first run",
         {4622, 16000, 16000, 7553, 4389, 3641, 3509, 3563, 3769, 4138, 3551, 4899, 5176, 5104},
         fps_15_to_19},
        {"second run",
         {2898, 16000, 16000, 15695, 3665, 3673, 3901, 5041, 4836, 3834, 4009, 4186, 4608, 3520},
         fps_15_to_19},
        {"from the menu", menu, fps_15_to_19},
        {"never settling", {}, {700, 2100}},
    };
    for (const Case& c : cases) {
        std::vector<std::size_t> writes = c.start;
        std::size_t largest = *std::max_element(c.steady.begin(), c.steady.end());
        for (std::size_t frame = 0; frame < 450; ++frame)
            writes.push_back(c.steady[frame % c.steady.size()]);
        for (double phase : {0.0, 0.25, 0.5, 0.75}) {
            SCOPED_TRACE(std::string(c.name) + ", device phase " + std::to_string(phase));
            Heard heard = play_writes(writes, phase);
            EXPECT_EQ(heard.dropped, 0u);
            EXPECT_EQ(heard.silent_after_start_up, 0u);
            EXPECT_LE(heard.most_lag_after_start_up, 3 * largest + 2 * 1024);
        }
    }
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
