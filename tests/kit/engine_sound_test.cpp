// The bus's engine sound, heard through the offline backend: silent with the engine off, a loop
// at its idle pitch once it runs, higher and louder as the bus goes faster, gliding rather than
// jumping when the pedal goes down, silent again when the game sets the engine volumes to 0 or
// stops the engine. The engine clip here is a 100 Hz sine,
// so the pitch can be read off the output's zero crossings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/offline_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "kit/vehicle/city_bus.h"
#include "kit/vehicle/engine_sound.h"
#include "kit/vehicle/vehicle_controller.h"

using namespace engine;

namespace {

constexpr int kSoundRate = 8000;
constexpr double kEngineHz = 100;

struct Heard {
    double hz = 0;     // from rising zero crossings
    double level = 0;  // RMS, fraction of full scale
    double pitch = 0;  // the source's pitch, averaged over the same frames
};

class EngineSoundTest : public ::testing::Test {
protected:
    EngineSoundTest() {
        engine.create_object("Ground").add_component<MeshCollider>().set_mesh(
            make_grid_mesh(6000, 6000, 6, 6));
        GameObject& bus = kit::build_city_bus(engine, "Bus");
        vehicle = bus.get_component<kit::VehicleController>();
        input = std::make_shared<kit::HeldInput>();
        vehicle->set_input(input);
        auto made = std::make_unique<OfflineAudioBackend>(kSoundRate);
        out = made.get();
        engine.system<AudioMixer>().set_backend(std::move(made));
        source = &engine.create_object("Engine_Sound", &bus).add_component<AudioSource>();
        source->clip = AudioClip::tone("engine", kEngineHz, 1, 0.5f, kSoundRate);
        sound = &source->game_object().add_component<kit::EngineSound>();
        sound->vehicle = vehicle;
        sound->source = source;
        engine.run_frames(60);
    }

    // Listens for `frames` frames (the left side of the output).
    Heard listen(int frames) {
        out->take();
        double pitch = 0;
        for (int i = 0; i < frames; ++i) {
            engine.frame();
            pitch += source->pitch;
        }
        std::vector<std::int16_t> s = out->take();
        Heard h;
        int crossings = 0;
        double sum = 0;
        for (std::size_t i = 2; i < s.size(); i += 2) {
            crossings += s[i - 2] < 0 && s[i] >= 0;
            sum += double(s[i]) * s[i];
        }
        double seconds = double(s.size() / 2) / kSoundRate;
        h.hz = crossings / seconds;
        h.level = std::sqrt(sum / double(s.size() / 2)) / 32768;
        h.pitch = pitch / frames;
        return h;
    }
    void drive_to(float kmh) {
        input->commands = {};
        input->commands.throttle = 1;
        for (int i = 0; i < 60 * 60 && vehicle->speed_kmh() < kmh; ++i) engine.frame();
    }

    Engine engine;
    kit::VehicleController* vehicle = nullptr;
    std::shared_ptr<kit::HeldInput> input;
    OfflineAudioBackend* out = nullptr;
    AudioSource* source = nullptr;
    kit::EngineSound* sound = nullptr;
};

TEST_F(EngineSoundTest, PitchAndVolumeRiseWithSpeedAndThrottle) {
    Heard off = listen(30);
    EXPECT_EQ(off.level, 0) << "engine off";
    EXPECT_FALSE(source->is_playing());

    vehicle->start_engine();
    engine.frame();
    Heard idle = listen(30);
    EXPECT_NEAR(idle.pitch, sound->idle_pitch, 1e-6);
    EXPECT_NEAR(idle.hz, kEngineHz * sound->idle_pitch, 4);
    EXPECT_GT(idle.level, 0.05);

    drive_to(40);
    Heard middle = listen(15);
    drive_to(80);
    Heard fast = listen(15);
    for (const Heard* h : {&middle, &fast})
        EXPECT_NEAR(h->hz, kEngineHz * h->pitch, kEngineHz * h->pitch * 0.06);
    EXPECT_GT(middle.hz, idle.hz * 1.3);
    EXPECT_GT(fast.hz, middle.hz * 1.2);
    EXPECT_LE(fast.pitch, sound->max_pitch);
    EXPECT_GT(fast.level, idle.level * 2);
}

TEST_F(EngineSoundTest, APedalStabGlidesInsteadOfJumping) {
    vehicle->start_engine();
    engine.run_frames(30);
    ASSERT_FLOAT_EQ(source->pitch, sound->idle_pitch);
    input->commands.throttle = 1;
    std::vector<float> pitches, volumes;
    for (int i = 0; i < 30; ++i) {
        engine.frame();
        pitches.push_back(source->pitch);
        volumes.push_back(source->volume);
    }
    // The pedal alone is worth 0.24 of pitch; after one frame the sound is partway there, and it
    // rises frame by frame without overshooting.
    EXPECT_GT(pitches[1], sound->idle_pitch);
    EXPECT_LT(pitches[1], sound->idle_pitch + 0.2f);
    EXPECT_LT(volumes[1], 0.9f);
    for (std::size_t i = 1; i < pitches.size(); ++i) EXPECT_GE(pitches[i], pitches[i - 1]);
    EXPECT_GT(pitches.back(), sound->idle_pitch + 0.22f);
    EXPECT_NEAR(volumes.back(), vehicle->engine_volume(), 0.02f);  // about four time constants
}

TEST_F(EngineSoundTest, TheTableOfPitchesRunsFromIdleToMax) {
    struct Row {
        float speed, throttle, pitch;
    } rows[] = {{0, 0, 1.0f}, {0, 1, 1.24f}, {0.5f, 0, 1.48f}, {1, 0, 1.96f},
                {1, 1, 2.2f}, {2, 3, 2.2f},  {-1, -1, 1.0f}};
    for (const Row& r : rows)
        EXPECT_NEAR(sound->pitch_for(r.speed, r.throttle), r.pitch, 1e-5)
            << r.speed << " " << r.throttle;
}

TEST_F(EngineSoundTest, SilencedByTheEngineVolumesAndStoppedWithTheEngine) {
    vehicle->start_engine();
    drive_to(30);
    EXPECT_GT(listen(10).level, 0.05);
    // The controller takes the new volumes at its next physics step; the sound glides down.
    vehicle->set_engine_volumes(0, 0);
    engine.run_frames(60);
    EXPECT_EQ(source->volume, 0);
    EXPECT_EQ(listen(10).level, 0);
    EXPECT_TRUE(source->is_playing());
    vehicle->kill_engine();
    engine.frame();
    EXPECT_FALSE(source->is_playing());
}

}  // namespace
