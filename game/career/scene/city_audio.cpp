// The city level's sounds: the controller's sixteen sources with their clips from the sound
// catalogue, the horn that sounds while held, each bus's engine sound, the relay of the flashing
// indicators, the rain level's rain and thunder on the rain effect, and the music with its
// random track picker and the in-level music player.
#include <array>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "game/career/scene/city_build.h"
#include "game/common/sound_bank.h"
#include "game/world/MusicPlayer.h"
#include "game/world/RandomMusic.h"

namespace game::city {

namespace {

using engine::AudioClip;
using Source = engine::Ref<engine::AudioSource> Mode1Gameplay::*;

struct SoundEntry {
    const char* name;
    Source field;
    std::string_view clip;
    bool loop = false;
};

const std::array<SoundEntry, 15> kSounds = {{
    {"Sound", &Mode1Gameplay::Sound, sounds::button_click},
    {"Checkpoint_Sound", &Mode1Gameplay::Checkpoint_Sound, sounds::checkpoint},
    {"Horn_sound", &Mode1Gameplay::Horn_sound, sounds::horn},
    // The wiper buttons play and pause it: it sweeps on while the wipers run.
    {"Wiper_sound", &Mode1Gameplay::Wiper_sound, sounds::wipers, true},
    {"Enginestart_Sound", &Mode1Gameplay::Enginestart_Sound, sounds::engine_start},
    {"seatbeltwarning_Sound", &Mode1Gameplay::seatbeltwarning_Sound, sounds::seatbelt_warning},
    {"lvl1_Startsound", &Mode1Gameplay::lvl1_Startsound, sounds::voice_welcome_aboard},
    {"Pickpocketer", &Mode1Gameplay::Pickpocketer, sounds::voice_pickpocket},
    {"Enjoy_journey", &Mode1Gameplay::Enjoy_journey, sounds::voice_enjoy_journey},
    {"departuretime", &Mode1Gameplay::departuretime, sounds::voice_departure},
    {"Fasten_Seatbelt", &Mode1Gameplay::Fasten_Seatbelt, sounds::voice_fasten_seatbelt},
    {"Beep_Sound", &Mode1Gameplay::Beep_Sound, sounds::beep},
    {"Aware_Sound", &Mode1Gameplay::Aware_Sound, sounds::voice_watch_out},
    {"Bus_DoorSound", &Mode1Gameplay::Bus_DoorSound, sounds::door_open},
    {"UI_BGSound", &Mode1Gameplay::UI_BGSound, sounds::level_complete},
}};

engine::AudioSource& source(Build& b, GameObject& parent, const char* name, AudioClip c) {
    auto& s = make(b.e, name, &parent).add_component<engine::AudioSource>();
    s.clip = std::move(c);
    return s;
}

AudioClip clip(Build& b, std::string_view name) {
    return sounds::clip(b.e, name);
}

// The level's music: one looping source that the radio (the in-level music player with its
// buttons) and the music switches share, so two songs never play over each other. The radio
// steps through the tracks; music-on picks one of them at random.
std::vector<AudioClip> tracks(Build& b) {
    return {clip(b, sounds::music_radio_1), clip(b, sounds::music_city_a),
            clip(b, sounds::music_radio_2), clip(b, sounds::music_city_b),
            clip(b, sounds::music_radio_3)};
}

void music(Build& b, GameObject& root) {
    engine::AudioSource& s = sounds::as_music(source(b, root, "Music", tracks(b).front()));
    s.loop = true;
    b.g.Music = &s;
    s.game_object().add_component<RandomMusic>().musicList = tracks(b);
    auto& player = make(b.e, "Music_Player", &root).add_component<MusicPlayer>();
    player.audioSource = &s;
    player.audioClips = tracks(b);
    b.music_player = &player;
}

// Rain on the rain effect, so it sounds exactly while the rain shows; a thunderclap as it starts.
void weather(Build& b) {
    engine::Transform* rig = b.g.Rcc_Cam ? &b.g.Rcc_Cam->transform() : nullptr;
    for (int depth = 0; rig && depth < 3; ++depth)
        rig = rig->children().empty() ? nullptr : rig->children().front();
    if (!rig) return;
    GameObject& rain = rig->game_object();
    engine::AudioSource& steady = source(b, rain, "Rain_Sound", clip(b, sounds::rain));
    steady.loop = true;
    steady.play_on_awake = true;
    source(b, rain, "Thunder_Sound", clip(b, sounds::thunder)).play_on_awake = true;
}

}  // namespace

void build_audio(Build& b) {
    GameObject& root = make(b.e, "Audio");
    for (const SoundEntry& s : kSounds) {
        engine::AudioSource& made = source(b, root, s.name, clip(b, s.clip));
        made.loop = s.loop;
        b.g.*s.field = &made;
    }
    sounds::hold_horn(*b.g.Horn_sound, "Horn", true);
    music(b, root);
    // Each bus's engine: a loop whose volume and pitch follow the bus.
    for (const engine::Ref<GameObject>& bus : b.g.Bus_Player) sounds::add_engine_sound(b.e, *bus);
    // The hazards and each indicator flash with their relay's tick while they are on.
    for (auto* group : {&b.g.Indicator, &b.g.LeftIndicator, &b.g.RightIndicator})
        for (const engine::Ref<GameObject>& lamps : *group) sounds::blink(b.e, *lamps, true);
    weather(b);
}

}  // namespace game::city
