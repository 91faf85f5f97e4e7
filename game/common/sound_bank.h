// The game's sound catalogue: every clip the scenes play, by name, read from the files in
// content/sounds/ (<name>.ogg or <name>.wav, made by scripts/make_sounds.sh). A scene builder
// asks for a clip here and puts it on its audio source; the files are read once per engine and
// shared. A missing or damaged file is one log line and a silent clip. Any scene gives a bus its
// engine sound with add_engine_sound. Music sources are in the mixer's music group; every other
// source is an effect and follows the player's sound volume (set_effects_volume).
#pragma once

#include <array>
#include <filesystem>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "kit/vehicle/blinker.h"
#include "kit/vehicle/held_horn.h"

namespace game::sounds {

// Effects.
inline constexpr std::string_view engine_loop = "engine_loop";    // loops; pitch follows speed
inline constexpr std::string_view engine_start = "engine_start";  // starter and the engine catching
inline constexpr std::string_view horn = "horn";                  // loops while held
inline constexpr std::string_view door_open = "door_open";    // hiss, the leaf's slide, its stop
inline constexpr std::string_view door_close = "door_close";  // hiss, slide, the leaves' thump
inline constexpr std::string_view beep = "beep";              // warning beep
inline constexpr std::string_view seatbelt_warning = "seatbelt_warning";  // chime
inline constexpr std::string_view coins = "coins";
inline constexpr std::string_view ting = "ting";  // one bright bell stroke (the lucky wheel)
inline constexpr std::string_view checkpoint = "checkpoint";  // chime with coins
inline constexpr std::string_view wipers = "wipers";          // loops: two strokes
inline constexpr std::string_view rain = "rain";              // loops
inline constexpr std::string_view thunder = "thunder";
inline constexpr std::string_view button_click = "button_click";
inline constexpr std::string_view level_complete = "level_complete";  // jingle
inline constexpr std::string_view hazard = "hazard";      // loops: the indicators' relay, 0.75 s
inline constexpr std::string_view horn_low = "horn_low";  // a second, deeper horn; loops
inline constexpr std::string_view engine_rev = "engine_rev";  // a throttle blip (the garage)
inline constexpr std::string_view drop = "drop";              // something light set down
inline constexpr std::string_view road_noise = "road_noise";  // loops: tyres on the road
inline constexpr std::string_view brake_hiss = "brake_hiss";  // the air brake letting go

// Announcements in the bus, each after a chime.
inline constexpr std::string_view voice_fasten_seatbelt = "voice_fasten_seatbelt";
inline constexpr std::string_view voice_pickpocket = "voice_pickpocket";
inline constexpr std::string_view voice_enjoy_journey = "voice_enjoy_journey";
inline constexpr std::string_view voice_departure = "voice_departure";
inline constexpr std::string_view voice_welcome_aboard = "voice_welcome_aboard";  // at the door
inline constexpr std::string_view voice_watch_out = "voice_watch_out";    // after hitting a warning
inline constexpr std::string_view voice_drive_safe = "voice_drive_safe";  // boarding done

// Music; every track but the splash's loops.
inline constexpr std::string_view music_splash = "music_splash";  // about 5 s
inline constexpr std::string_view music_menu = "music_menu";
inline constexpr std::string_view music_city_a = "music_city_a";
inline constexpr std::string_view music_city_b = "music_city_b";
inline constexpr std::string_view music_radio_1 = "music_radio_1";
inline constexpr std::string_view music_radio_2 = "music_radio_2";
inline constexpr std::string_view music_radio_3 = "music_radio_3";

inline constexpr std::array all = {
    engine_loop,
    road_noise,
    brake_hiss,
    engine_start,
    horn,
    door_open,
    door_close,
    beep,
    seatbelt_warning,
    coins,
    ting,
    checkpoint,
    wipers,
    rain,
    thunder,
    button_click,
    level_complete,
    hazard,
    horn_low,
    engine_rev,
    drop,
    voice_fasten_seatbelt,
    voice_pickpocket,
    voice_enjoy_journey,
    voice_departure,
    voice_welcome_aboard,
    voice_watch_out,
    voice_drive_safe,
    music_splash,
    music_menu,
    music_city_a,
    music_city_b,
    music_radio_1,
    music_radio_2,
    music_radio_3,
};

// The folder the files are read from.
std::filesystem::path folder();
// The clip of that name (one of the names above).
engine::AudioClip clip(engine::Engine& engine, std::string_view name);

// Gives a bus (an object with a kit::VehicleController) its running engine: a child
// "Engine_Sound" with a looping audio source of engine_loop and the kit's EngineSound, whose
// volume and pitch follow the bus; and its tyres and brakes: a child "Road_Sound" with the
// kit's RoadSound, the road noise rising with speed and the brake's hiss (its child "Hiss").
// Returns the engine's source.
engine::AudioSource& add_engine_sound(engine::Engine& engine, engine::GameObject& bus);

// Makes `source` a horn that sounds while its button (the object named `button`) is held, and,
// when `keyed`, the horn's key H and the pad's west button (bound to the button in
// driving_keys.cpp) too.
kit::HeldHorn& hold_horn(engine::AudioSource& source, std::string button, bool keyed);
// The horn button's click: a horn made by hold_horn sounds at least a short blast; another
// source just plays.
void sound_horn(const engine::Ref<engine::AudioSource>& source);

// Makes a group of indicator lamps flash while it is shown, in step with the hazard clip's tick
// and tock: with `ticking` the group sounds its own relay; without, the level plays the hazard
// clip itself as it shows the group.
kit::Blinker& blink(engine::Engine& engine, engine::GameObject& lamps, bool ticking);

// The bus door's sound as the door opens (or closes), on the level's door source: each sound
// lasts the leaf's slide (look::kDoorSwing) and the closing one thumps as the leaves meet.
void play_door(const engine::Ref<engine::AudioSource>& source, bool opening);

// The loudness of every effect, 0..1 (the settings' sound slider); music keeps its own.
void set_effects_volume(engine::Engine& engine, float volume);
// Puts a music source in the mixer's music group, clear of the effects volume.
engine::AudioSource& as_music(engine::AudioSource& source);

}  // namespace game::sounds
