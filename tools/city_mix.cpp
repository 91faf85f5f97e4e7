// busgame_city_mix LEVEL FILE.wav: 20 s of a city level's sound as a player hears it, rendered
// offline. The level loads (LevelNO as `select level` takes it), the bus's engine starts and it
// drives at full throttle, and at 4 s the busiest moment a level can have is staged on top of the
// music and the engine: horn, checkpoint, door, beep and an announcement at once. The mix goes to
// FILE.wav (stereo, 22050 Hz) for `sox FILE.wav -n stat`.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/offline_audio_backend.h"
#include "engine/audio/wav.h"
#include "engine/core/engine.h"
#include "game/career/Mode1Gameplay.h"
#include "game/career/scene/city_scene.h"
#include "game/core/play_selection.h"
#include "game/core/scene_names.h"
#include "kit/vehicle/driver_input.h"
#include "kit/vehicle/vehicle_controller.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: busgame_city_mix LEVEL FILE.wav\n");
        return 2;
    }
    constexpr int kRate = 22050;
    game::PlaySelection::LevelNO = std::atoi(argv[1]);
    engine::Engine e;
    auto backend = std::make_unique<engine::OfflineAudioBackend>(kRate);
    engine::OfflineAudioBackend& out = *backend;
    e.system<engine::AudioMixer>().set_backend(std::move(backend));
    game::register_city_scene(e.scenes());
    if (!e.load_scene(game::scenes::Gameplay)) return 1;
    e.run_frames(2);
    game::Mode1Gameplay* g = game::Mode1Gameplay::instance.get().get();
    if (!g) return 1;
    auto* vehicle = g->Bus_Player.at(std::size_t(game::PlaySelection::_index))
                        ->get_component<kit::VehicleController>();
    auto input = std::make_shared<kit::HeldInput>();
    input->commands.throttle = 1;
    vehicle->set_input(input);
    vehicle->start_engine();
    e.run_frames(4 * 60);
    for (auto* source : {g->Horn_sound.get(), g->Checkpoint_Sound.get(), g->Bus_DoorSound.get(),
                         g->Beep_Sound.get(), g->Enjoy_journey.get()})
        source->play();
    e.run_frames(16 * 60);
    std::printf("speed %.1f km/h, %zu voices at the end\n", vehicle->speed_kmh(),
                e.system<engine::AudioMixer>().voice_count());
    return engine::write_wav(argv[2], kRate, engine::Mixdown::kChannels, out.samples()) ? 0 : 1;
}
