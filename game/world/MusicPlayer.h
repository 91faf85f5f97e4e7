// The in-level music player: a playlist on one audio source with play, pause, next and previous
// buttons. The career calls it through `instance` (pause at level completion, play when play
// resumes); `instance` is the last started player and reads empty once that one is gone.
#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/core/statics.h"
#include "engine/ui/button.h"

namespace game {

class MusicPlayer : public engine::Behaviour {
public:
    static inline engine::Static<engine::Ref<MusicPlayer>> instance{nullptr};

    engine::Ref<engine::AudioSource> audioSource;
    std::vector<engine::AudioClip> audioClips;
    engine::Ref<engine::ui::Button> playButton, pauseButton, nextButton, prevButton;
    int currentTrackIndex = 0;

    void start() override;
    void Play();
    void Pause();
    void Next();
    void Prev();

private:
    void load(int track);
    bool loaded_ = false;
};

}  // namespace game
