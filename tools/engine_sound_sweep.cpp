// busgame_engine_sound FILE.wav: the city bus's engine sound as a player hears it, rendered
// offline. A bus on flat ground idles for 2 s, drives at full throttle for 16 s, then coasts for
// 4 s with its pedals released; the engine loop from content/sounds plays through the mixer into
// FILE.wav (stereo, 22050 Hz). Each second's speed, pitch and volume go to standard output, so
// the file can be measured against them (`sox FILE.wav -n trim S 1 stat`).
#include <cstdio>
#include <memory>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/offline_audio_backend.h"
#include "engine/audio/wav.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/common/sound_bank.h"
#include "kit/vehicle/city_bus.h"
#include "kit/vehicle/engine_sound.h"
#include "kit/vehicle/vehicle_controller.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: busgame_engine_sound FILE.wav\n");
        return 2;
    }
    constexpr int kRate = 22050;
    engine::Engine e;
    e.create_object("Ground").add_component<engine::MeshCollider>().set_mesh(
        engine::make_grid_mesh(6000, 6000, 6, 6));
    engine::GameObject& bus = kit::build_city_bus(e, "Bus");
    auto* vehicle = bus.get_component<kit::VehicleController>();
    auto input = std::make_shared<kit::HeldInput>();
    vehicle->set_input(input);
    auto backend = std::make_unique<engine::OfflineAudioBackend>(kRate);
    engine::OfflineAudioBackend& out = *backend;
    e.system<engine::AudioMixer>().set_backend(std::move(backend));
    auto& source = e.create_object("Engine_Sound", &bus).add_component<engine::AudioSource>();
    source.clip = game::sounds::clip(e, game::sounds::engine_loop);
    if (source.clip.empty()) return 1;
    auto& sound = source.game_object().add_component<kit::EngineSound>();
    sound.vehicle = vehicle;
    sound.source = &source;
    e.run_frames(30);
    out.take();

    vehicle->start_engine();
    std::printf("second  phase     speed_kmh  pitch  volume\n");
    for (int second = 0; second < 22; ++second) {
        const char* phase = second < 2 ? "idle" : second < 18 ? "throttle" : "coast";
        input->commands = {};
        input->commands.throttle = second >= 2 && second < 18 ? 1.0f : 0.0f;
        e.run_frames(60);
        std::printf("%6d  %-8s  %9.1f  %5.2f  %6.2f\n", second, phase, vehicle->speed_kmh(),
                    source.pitch, source.volume);
    }
    return engine::write_wav(argv[1], kRate, engine::Mixdown::kChannels, out.samples()) ? 0 : 1;
}
