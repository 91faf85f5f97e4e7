// The city level's sounds: the controller's sixteen sources with short generated clips (tones
// for signals and voices, noise for mechanical sounds), the looping music with its random track
// picker, and the in-level music player with a small playlist.
#include <array>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "game/scenes/city_build.h"
#include "game/world/MusicPlayer.h"
#include "game/world/RandomMusic.h"

namespace game::city {

namespace {

using engine::AudioClip;
using Source = engine::Ref<engine::AudioSource> Mode1Gameplay::*;

// A generated clip: a tone of `hertz`, or noise when `hertz` is 0.
struct SoundEntry {
    const char* name;
    Source field;
    double hertz;
    double seconds;
};

constexpr std::uint32_t kNoiseSeed = 11;
// Signals, voices stand-ins and music stand-ins are all well below 8 kHz; a lower rate keeps the
// scene's build short.
constexpr int kRate = 16000;

const std::array<SoundEntry, 15> kSounds = {{
    {"Sound", &Mode1Gameplay::Sound, 440, 0.3},
    {"Checkpoint_Sound", &Mode1Gameplay::Checkpoint_Sound, 880, 0.4},
    {"Horn_sound", &Mode1Gameplay::Horn_sound, 350, 0.8},
    {"Wiper_sound", &Mode1Gameplay::Wiper_sound, 0, 1.2},
    {"Enginestart_Sound", &Mode1Gameplay::Enginestart_Sound, 0, 1.5},
    {"seatbeltwarning_Sound", &Mode1Gameplay::seatbeltwarning_Sound, 1200, 0.6},
    {"lvl1_Startsound", &Mode1Gameplay::lvl1_Startsound, 660, 1.0},
    {"Pickpocketer", &Mode1Gameplay::Pickpocketer, 520, 1.6},
    {"Enjoy_journey", &Mode1Gameplay::Enjoy_journey, 540, 1.6},
    {"departuretime", &Mode1Gameplay::departuretime, 560, 1.6},
    {"Fasten_Seatbelt", &Mode1Gameplay::Fasten_Seatbelt, 580, 1.6},
    {"Beep_Sound", &Mode1Gameplay::Beep_Sound, 1000, 0.25},
    {"Aware_Sound", &Mode1Gameplay::Aware_Sound, 600, 1.2},
    {"Bus_DoorSound", &Mode1Gameplay::Bus_DoorSound, 0, 0.7},
    {"UI_BGSound", &Mode1Gameplay::UI_BGSound, 523.25, 2.0},
}};

AudioClip clip(const SoundEntry& s) {
    return s.hertz > 0 ? AudioClip::tone(s.name, s.hertz, s.seconds, 0.5f, kRate)
                       : AudioClip::noise(s.name, s.seconds, kNoiseSeed, 0.3f, kRate);
}

engine::AudioSource& source(Build& b, GameObject& parent, const char* name, AudioClip c) {
    auto& s = make(b.e, name, &parent).add_component<engine::AudioSource>();
    s.clip = std::move(c);
    return s;
}

// The music: two tracks the music-on button picks from at random; the first loops at start.
void music(Build& b, GameObject& root) {
    std::vector<AudioClip> tracks = {AudioClip::tone("City_Theme_A", 196, 4, 0.3f, kRate),
                                     AudioClip::tone("City_Theme_B", 247, 4, 0.3f, kRate)};
    engine::AudioSource& s = source(b, root, "Music", tracks[0]);
    s.loop = true;
    b.g.Music = &s;
    s.game_object().add_component<RandomMusic>().musicList = std::move(tracks);
}

void music_player(Build& b, GameObject& root) {
    engine::AudioSource& s = source(b, root, "Music_Player", {});
    auto& player = s.game_object().add_component<MusicPlayer>();
    player.audioSource = &s;
    player.audioClips = {AudioClip::tone("Radio_1", 262, 3, 0.3f, kRate),
                         AudioClip::tone("Radio_2", 294, 3, 0.3f, kRate),
                         AudioClip::tone("Radio_3", 330, 3, 0.3f, kRate)};
    b.music_player = &player;
}

}  // namespace

void build_audio(Build& b) {
    GameObject& root = make(b.e, "Audio");
    for (const SoundEntry& s : kSounds) b.g.*s.field = &source(b, root, s.name, clip(s));
    music(b, root);
    music_player(b, root);
}

}  // namespace game::city
