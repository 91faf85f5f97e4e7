// busgame_city_mix LEVEL FILE.wav [FPS]: a city level's sound as a player hears it, rendered
// offline. The level loads (LevelNO as `select level` takes it), the bus's engine starts and it
// drives at full throttle, and at 4 s the busiest moment a level can have is staged on top of the
// music and the engine: horn, checkpoint, door, beep and an announcement at once. At 20 s the bus
// makes a stop: it brakes to a standstill and stands on the brake with the right indicator
// ticking, lets the brake go (its hiss), opens its door and closes it again, and the indicator
// goes off; the moments are printed. The mix goes to FILE.wav (stereo) for `sox FILE.wav -n stat`.
//
// Without FPS the game runs at 60 frames a second and the mix is rendered as it goes (22050 Hz).
// With FPS (15, or a range such as 15-19 whose frames cycle through its low, high and middle
// rates) the game runs at that frame rate and its sound takes the device's way: each frame's
// stretch goes into the SDL backend's ring and a 48 kHz device reads it in blocks of 1024 as the
// frames' time passes; FILE.wav is what the device played. It then prints the frames the device
// missed and dropped, the loudest sample, and the largest step between two samples per second of
// the capture (the staged effects start at 4 s, the stop at 20 s).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_ring.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixdown.h"
#include "engine/audio/offline_audio_backend.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/audio/wav.h"
#include "engine/core/engine.h"
#include "game/career/Mode1Gameplay.h"
#include "game/career/scene/city_scene.h"
#include "game/common/sound_bank.h"
#include "game/core/play_selection.h"
#include "game/core/scene_names.h"
#include "kit/vehicle/driver_input.h"
#include "kit/vehicle/vehicle_controller.h"

namespace {

using Device = engine::SdlAudioBackend;

// The SDL backend's way to the speaker, with the device's reads made by the caller.
class DeviceOnTheClock final : public engine::AudioBackend {
public:
    void mix(std::span<const engine::AudioVoice> voices, std::int64_t ticks,
             float master_volume) override {
        stretch_.clear();
        mixdown_.render(voices, ticks, master_volume, stretch_);
        ring_.write(stretch_);
    }
    // The device takes every block that has fallen due by `seconds`.
    void play_until(double seconds) {
        const double block = double(Device::kDeviceFrames) / Device::kWantedRate;
        std::vector<std::int16_t> out(std::size_t(Device::kDeviceFrames) * 2);
        for (; played_ + block <= seconds; played_ += block) {
            ring_.read(out);
            heard.insert(heard.end(), out.begin(), out.end());
        }
    }
    const engine::AudioRing& ring() const { return ring_; }
    std::vector<std::int16_t> heard;

private:
    engine::Mixdown mixdown_{Device::kWantedRate};
    engine::AudioRing ring_{Device::kRingFrames, engine::Mixdown::kChannels, Device::kPrimeFrames,
                            Device::kMostFrames, Device::kEdgeFrames};
    std::vector<std::int16_t> stretch_;
    double played_ = 0;
};

void report(const std::vector<std::int16_t>& s, int rate, const engine::AudioRing& ring) {
    std::printf(
        "device: %llu frames missing, %llu frames dropped, %llu skipped before it started\n",
        static_cast<unsigned long long>(ring.frames_short()),
        static_cast<unsigned long long>(ring.frames_dropped()),
        static_cast<unsigned long long>(ring.frames_skipped()));
    int peak = 0;
    for (std::int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    std::printf("peak %.3f of full scale\nlargest step per second:", peak / 32768.0);
    const std::size_t second = std::size_t(rate) * 2;
    for (std::size_t from = 0; from + 2 < s.size(); from += second) {
        int step = 0;
        for (std::size_t k = std::max<std::size_t>(from, 2); k < std::min(s.size(), from + second);
             ++k)
            step = std::max(step, std::abs(int(s[k]) - int(s[k - 2])));
        std::printf(" %.3f", step / 32768.0);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: busgame_city_mix LEVEL FILE.wav [FPS|LOW-HIGH]\n");
        return 2;
    }
    int low = 0, high = 0;
    if (argc == 4) {
        std::string fps = argv[3];
        std::size_t dash = fps.find('-');
        low = std::atoi(fps.c_str());
        high = dash == std::string::npos ? low : std::atoi(fps.c_str() + dash + 1);
        if (low < 1 || high < low || high > 240) {
            std::fprintf(stderr, "busgame_city_mix: FPS is a rate or a range such as 15-19\n");
            return 2;
        }
    }
    const bool device = low > 0;
    const int rate = device ? Device::kWantedRate : 22050;
    game::PlaySelection::LevelNO = std::atoi(argv[1]);

    auto made_clock = std::make_unique<engine::VirtualClock>();
    engine::VirtualClock& clock = *made_clock;
    engine::EngineConfig config;
    config.clock = std::move(made_clock);
    engine::Engine e(std::move(config));
    engine::OfflineAudioBackend* offline = nullptr;
    DeviceOnTheClock* speaker = nullptr;
    if (device) {
        auto made = std::make_unique<DeviceOnTheClock>();
        speaker = made.get();
        e.system<engine::AudioMixer>().set_backend(std::move(made));
    } else {
        auto made = std::make_unique<engine::OfflineAudioBackend>(rate);
        offline = made.get();
        e.system<engine::AudioMixer>().set_backend(std::move(made));
    }
    // Runs the game for `seconds` at its frame rate, the device playing along.
    double now = 0;
    int frame = 0;
    auto run = [&](double seconds) {
        for (double end = now + seconds; now < end - 1e-9; ++frame) {
            const int rates[3] = {low, high, (low + high) / 2};
            int fps = device ? rates[frame % 3] : 60;
            clock.set_frame_ticks(engine::kTicksPerSecond / fps);
            now += 1.0 / fps;
            if (speaker) speaker->play_until(now);
            e.frame();
        }
    };

    game::register_city_scene(e.scenes());
    if (!e.load_scene(game::scenes::Gameplay)) return 1;
    run(2.0 / 60);
    game::Mode1Gameplay* g = game::Mode1Gameplay::instance.get().get();
    if (!g) return 1;
    auto* vehicle = g->Bus_Player.at(std::size_t(game::PlaySelection::_index))
                        ->get_component<kit::VehicleController>();
    auto input = std::make_shared<kit::HeldInput>();
    input->commands.throttle = 1;
    vehicle->set_input(input);
    vehicle->start_engine();
    run(4);
    // The horn as the player taps it (it swells in over a frame); the others play from their start.
    g->Horn();
    for (auto* source : {g->Checkpoint_Sound.get(), g->Bus_DoorSound.get(), g->Beep_Sound.get(),
                         g->Enjoy_journey.get()})
        source->play();
    run(16);
    std::printf("speed %.1f km/h at %.1f s, %zu voices\n", vehicle->speed_kmh(), now,
                e.system<engine::AudioMixer>().voice_count());
    // A stop.
    input->commands.throttle = 0;
    input->commands.brake = 1;
    while (vehicle->speed_kmh() > 0.5 && now < 40) run(0.1);
    std::printf("standing at %.1f s\n", now);
    g->RightIndicatorON();
    run(1.5);
    input->commands.brake = 0;
    std::printf("brake let go at %.1f s\n", now);
    run(0.5);
    game::sounds::play_door(g->Bus_DoorSound, true);
    std::printf("door opening at %.1f s\n", now);
    run(2.5);
    game::sounds::play_door(g->Bus_DoorSound, false);
    std::printf("door closing at %.1f s\n", now);
    run(1.5);
    g->RightIndicatorOFF();
    std::printf("indicator off at %.1f s\n", now);
    run(1);
    const std::vector<std::int16_t>& heard = speaker ? speaker->heard : offline->samples();
    if (speaker) report(heard, rate, speaker->ring());
    return engine::write_wav(argv[2], rate, engine::Mixdown::kChannels, heard) ? 0 : 1;
}
