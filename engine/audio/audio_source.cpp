/*
 * Turns a source's commands and enable state into calls on the engine's mixer, which holds the
 * voices and their positions. Starting goes through one check that logs and refuses; pausing,
 * stopping and querying address the mixer by source. The source keeps just the id of its main
 * voice, so a restart can end that voice alone.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {

// Tests the source before the sound, so a disabled source with an empty clip logs the first
// warning and not both.
bool AudioSource::can_start(const AudioClip& sound, std::string_view what) const {
    if (!alive() || !enabled() || !game_object().active_in_hierarchy()) {
        log_warning("audio: " + describe() + " is disabled or inactive; " + std::string(what) +
                    " is ignored");
        return false;
    }
    if (sound.empty()) {
        log_warning("audio: " + describe() + " has no sound to " + std::string(what) +
                    (sound.name().empty() ? "" : " (clip '" + sound.name() + "' is empty)"));
        return false;
    }
    return true;
}

void AudioSource::play() {
    if (!can_start(clip, "play")) return;
    AudioMixer& mixer = engine().system<AudioMixer>();
    // Ends the previous main voice by id, so one-shots of this source carry on through a restart.
    if (voice_) mixer.stop(voice_);
    voice_ = mixer.start(*this, clip, false, 1);
}

void AudioSource::play_one_shot(const AudioClip& one_shot, float volume_scale) {
    if (!can_start(one_shot, "play once")) return;
    // The returned id is dropped: one-shots are paused and stopped through the source as a whole.
    engine().system<AudioMixer>().start(*this, one_shot, true, volume_scale);
}

void AudioSource::pause() {
    if (auto* mixer = engine().find_system<AudioMixer>()) mixer->set_paused(*this, true);
}

void AudioSource::unpause() {
    if (auto* mixer = engine().find_system<AudioMixer>()) mixer->set_paused(*this, false);
}

void AudioSource::stop() {
    if (auto* mixer = engine().find_system<AudioMixer>()) mixer->stop_all(*this);
    voice_ = 0;
}

bool AudioSource::is_playing() const {
    auto* mixer = engine().find_system<AudioMixer>();
    return mixer && mixer->playing(*this);
}

void AudioSource::set_volume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
}

void AudioSource::on_enable() {
    // Testing for an empty clip here keeps can_start from logging a warning on enable.
    if (play_on_awake && !clip.empty()) play();
}

void AudioSource::on_disable() {
    stop();
}

REGISTER_CLASS(AudioSource, "AudioSource") {
    b.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("play_on_awake", &AudioSource::play_on_awake);
    b.command("play", &AudioSource::play)
        .command("pause", &AudioSource::pause)
        .command("unpause", &AudioSource::unpause)
        .command("stop", &AudioSource::stop);
}

}  // namespace engine
