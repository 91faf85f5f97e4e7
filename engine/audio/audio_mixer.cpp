/*
 * Keeps the list of sounding voices in step with the engine's unscaled clock. Commands and queries
 * on voices first run one catch-up step, which refreshes each voice from its source, hands the
 * elapsed stretch to the backend, then moves the positions and removes finished voices.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"

namespace engine {

namespace {

// 0..kMaxPitch; NaN fails every comparison and holds the voice still.
float playable_pitch(float pitch) {
    return pitch >= 0 ? std::min(pitch, AudioMixer::kMaxPitch) : 0.0f;
}

}  // namespace

AudioMixer::AudioMixer(Engine& engine)
    : engine_(engine),
      backend_(std::make_unique<NullAudioBackend>()),
      mixed_until_(engine.time().unscaled_ticks()) {}

void AudioMixer::set_backend(std::unique_ptr<AudioBackend> backend) {
    // The old backend renders the time up to now, so the new one takes over at the present
    // position of each voice.
    advance_to_now();
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioMixer::set_master_volume(float volume) {
    advance_to_now();
    master_volume_ = std::clamp(volume, 0.0f, 1.0f);
}

std::uint64_t AudioMixer::start(AudioSource& source, const AudioClip& clip, bool one_shot,
                                float scale) {
    // Catching up before the voice is added keeps it out of the stretch that passed before it
    // started.
    advance_to_now();
    // Ids count from 1, so 0 can mean no voice. Refusing empty clips also keeps the loop wrap in
    // advance_to_now from dividing by a zero length.
    if (clip.empty()) return 0;
    AudioVoice voice;
    voice.id = next_id_++;
    voice.clip = clip;
    voice.source = &source;
    voice.scale = std::clamp(scale, 0.0f, 1.0f);
    voice.gain = gain_of(source, voice.scale);
    voice.pitch = playable_pitch(source.pitch);
    voice.loop = !one_shot && source.loop;
    voice.one_shot = one_shot;
    voices_.push_back(std::move(voice));
    return voices_.back().id;
}

void AudioMixer::set_group_volume(AudioGroup group, float volume) {
    group_volumes_[std::size_t(group)] = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::gain_of(const AudioSource& source, float scale) const {
    return std::clamp(source.volume, 0.0f, 1.0f) * scale * group_volume(source.group);
}

void AudioMixer::stop(std::uint64_t voice) {
    advance_to_now();
    std::erase_if(voices_, [voice](const AudioVoice& v) { return v.id == voice; });
}

void AudioMixer::stop_all(const AudioSource& source) {
    advance_to_now();
    std::erase_if(voices_, [&](const AudioVoice& v) { return v.source == &source; });
}

void AudioMixer::set_paused(const AudioSource& source, bool paused) {
    advance_to_now();
    for (AudioVoice& v : voices_)
        if (v.source == &source) v.paused = paused;
}

bool AudioMixer::playing(const AudioSource& source) {
    advance_to_now();
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const AudioVoice& v) { return v.source == &source && !v.paused; });
}

std::size_t AudioMixer::voice_count() {
    advance_to_now();
    return voices_.size();
}

void AudioMixer::advance_to_now() {
    // Sources are read live: a volume, pitch or loop flag written to the field applies from now
    // on.
    std::erase_if(voices_, [](const AudioVoice& v) { return !v.source; });
    // The erase above has to come first, because this loop dereferences every source.
    for (AudioVoice& v : voices_) {
        v.gain = gain_of(*v.source, v.scale);
        v.pitch = playable_pitch(v.source->pitch);
        if (!v.one_shot) v.loop = v.source->loop;
    }
    std::int64_t now = engine_.time().unscaled_ticks();
    std::int64_t ticks = now - mixed_until_;
    // A second call at the same clock time stops here, with gains refreshed but nothing mixed
    // twice.
    if (ticks <= 0) return;
    mixed_until_ = now;
    backend_->mix(voices_, ticks, master_volume_);
    for (AudioVoice& v : voices_) {
        if (v.paused) continue;
        // 1000 ticks at pitch 1.5 move the position by 1500. A loop 1000 ticks long at position
        // 2500 wraps to 500.
        v.position_ticks += std::llround(double(ticks) * double(v.pitch));
        if (v.loop) v.position_ticks %= v.clip.length_ticks();
    }
    // A voice whose loop flag was turned off plays out its current pass and is then removed here.
    std::erase_if(voices_, [](const AudioVoice& v) {
        return !v.loop && v.position_ticks >= v.clip.length_ticks();
    });
}

}  // namespace engine
