// An audio source: a behaviour that plays its clip (and one-shots) through the engine's mixer.
// play() restarts the clip from its start; pause() holds every voice of the source where it is
// and unpause() resumes them; stop() ends them. A non-looping clip stops by itself when its
// length has played, in unscaled time. Disabling the source or deactivating its object stops it;
// with play_on_awake it starts again whenever it is enabled. Volume, pitch and loop are plain
// fields, read live by the mixer (volume clamped to 0..1 and pitch to 0..4 where they are used);
// pitch is the playback rate of every voice of the source, so a clip at pitch 2 sounds an octave
// higher and ends in half its length. A new clip takes effect at the next play(). Each source
// belongs to one of the mixer's groups (effects unless set), whose volume scales it too.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

namespace engine {

// The mixer's volume groups: the player sets the loudness of effects and of music apart.
enum class AudioGroup { effects, music };

class AudioSource final : public Behaviour {
public:
    AudioClip clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool play_on_awake = false;
    AudioGroup group = AudioGroup::effects;

    void play();
    void pause();
    void unpause();
    void stop();
    // Plays `one_shot` once at volume_scale x volume, beside the clip and other one-shots.
    void play_one_shot(const AudioClip& one_shot, float volume_scale = 1);
    // The clip or a one-shot is sounding (paused voices do not count).
    bool is_playing() const;
    void set_volume(float value);

    void on_enable() override;
    void on_disable() override;

private:
    // Logs why and returns false when the source cannot start `sound` now.
    bool can_start(const AudioClip& sound, std::string_view what) const;

    std::uint64_t voice_ = 0;
};

}  // namespace engine
