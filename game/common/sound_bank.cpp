/*
 * Fetches clips from the engine's sound library and wires them to the components that play them:
 * engine and road sounds, horns, indicator relays and doors. Clips go through one function that
 * sets the folder first, so callers need no setup step. Volume is handled by mixer group, which is
 * why music sources have to be moved out of the effects group.
 */
#include "game/common/sound_bank.h"

#include "engine/audio/audio_mixer.h"
#include "engine/audio/sound_library.h"
#include "game/common/content_dir.h"
#include "kit/vehicle/engine_sound.h"
#include "kit/vehicle/road_sound.h"
#include "kit/vehicle/vehicle_controller.h"

namespace game::sounds {

std::filesystem::path folder() {
    return content_dir() / "sounds";
}

engine::AudioClip clip(engine::Engine& engine, std::string_view name) {
    auto& library = engine.system<engine::SoundLibrary>();
    library.set_folder(folder());
    return library.clip(name);
}

engine::AudioSource& add_engine_sound(engine::Engine& engine, engine::GameObject& bus) {
    auto& source = engine.create_object("Engine_Sound", &bus).add_component<engine::AudioSource>();
    source.clip = clip(engine, engine_loop);
    source.loop = true;
    auto& sound = source.game_object().add_component<kit::EngineSound>();
    // Looked up once and handed to RoadSound below as well, so engine, tyres and brakes all follow
    // the same controller.
    sound.vehicle = bus.get_component<kit::VehicleController>();
    sound.source = &source;
    auto& road = engine.create_object("Road_Sound", &bus).add_component<engine::AudioSource>();
    road.clip = clip(engine, road_noise);
    road.loop = true;
    // The hiss has its own source and does not loop, so it can sound over the continuous road
    // noise.
    auto& hiss =
        engine.create_object("Hiss", &road.game_object()).add_component<engine::AudioSource>();
    hiss.clip = clip(engine, brake_hiss);
    auto& tyres = road.game_object().add_component<kit::RoadSound>();
    tyres.vehicle = sound.vehicle;
    tyres.road = &road;
    tyres.hiss = &hiss;
    return source;
}

kit::HeldHorn& hold_horn(engine::AudioSource& source, std::string button, bool keyed) {
    auto& horn = source.game_object().add_component<kit::HeldHorn>();
    horn.source = &source;
    horn.button = std::move(button);
    // Without keyed, key and pad keep the component's defaults and only the button is set here.
    if (keyed) {
        horn.key = engine::Key::h;
        horn.pad = engine::GamepadButton::west;
    }
    return horn;
}

void sound_horn(const engine::Ref<engine::AudioSource>& source) {
    // Decided at each click by whether the source's object carries a HeldHorn; the source itself
    // must be set.
    if (auto* horn = source->game_object().get_component<kit::HeldHorn>())
        horn->toot();
    else
        source->play();
}

kit::Blinker& blink(engine::Engine& engine, engine::GameObject& lamps, bool ticking) {
    auto& blinker = lamps.add_component<kit::Blinker>();
    engine::AudioClip relay = clip(engine, hazard);
    // One flash period is the clip's length, so a 0.75 s clip flashes every 0.75 s. An empty clip
    // leaves the blinker's own period in place. The length has to be read before the clip is moved
    // into the source below.
    if (!relay.empty()) blinker.period = float(relay.length());
    if (ticking) {
        auto& source = lamps.add_component<engine::AudioSource>();
        source.clip = std::move(relay);
        blinker.relay = &source;
    }
    return blinker;
}

void play_door(const engine::Ref<engine::AudioSource>& source, bool opening) {
    // One source serves both sounds, so the clip is swapped just before playing.
    source->clip = clip(source->engine(), opening ? door_open : door_close);
    source->play();
}

void set_effects_volume(engine::Engine& engine, float volume) {
    engine.system<engine::AudioMixer>().set_group_volume(engine::AudioGroup::effects, volume);
}

// Returns the same source, so the call can wrap the expression that creates it.
engine::AudioSource& as_music(engine::AudioSource& source) {
    source.group = engine::AudioGroup::music;
    return source;
}

}  // namespace game::sounds
