// The audio mixer: the engine system that plays the voices of every audio source through one
// backend, and the engine-wide listener (master) volume. Positions advance with unscaled time, so
// a time scale of 0 (the pause screen) does not stop or stretch sound; a non-looping voice ends by
// itself once its clip's length has played. Positions are brought up to the current frame's time
// before every query and command, so `playing` is exact at any point of a frame: a clip of length
// L started at frame time t at pitch 1 plays in every frame whose time is below t + L (at pitch p
// its position moves p times as fast).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace engine {

class AudioMixer final : public EngineSystem {
public:
    // Starts on the null backend.
    explicit AudioMixer(Engine& engine);

    // Replaces the output; nullptr goes back to the null backend. Voices carry on.
    void set_backend(std::unique_ptr<AudioBackend> backend);

    float master_volume() const { return master_volume_; }
    // Clamped to 0..1. A master volume of 0 silences the output; voices keep playing.
    void set_master_volume(float volume);
    // The volume of one group (1 at first), clamped to 0..1: every voice of a source in the group
    // plays at it times its own gain. Kept across scene loads.
    float group_volume(AudioGroup group) const { return group_volumes_[std::size_t(group)]; }
    void set_group_volume(AudioGroup group, float volume);

    // Starts `clip` on `source`: its main voice (looping while the source's loop flag is on) or a
    // one-shot at `scale` times the source's volume, which never loops. Returns the voice id; an
    // empty clip starts nothing and returns 0.
    std::uint64_t start(AudioSource& source, const AudioClip& clip, bool one_shot, float scale);
    void stop(std::uint64_t voice);
    void stop_all(const AudioSource& source);
    void set_paused(const AudioSource& source, bool paused);
    // A voice of the source that has not ended and is not paused.
    bool playing(const AudioSource& source);
    std::size_t voice_count();
    // The largest pitch a voice plays at.
    static constexpr float kMaxPitch = 4;

    void render() override { advance_to_now(); }

private:
    void advance_to_now();
    float gain_of(const AudioSource& source, float scale) const;

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioVoice> voices_;  // in start order
    float master_volume_ = 1;
    std::array<float, 2> group_volumes_{1, 1};
    std::int64_t mixed_until_;  // unscaled ticks up to which every voice has played
    std::uint64_t next_id_ = 1;
};

}  // namespace engine
