/*
 * Steps through a playlist on one audio source. start() wires the buttons to the same methods that
 * other code may call, then begins playing; load() is the one place that puts a clip on the
 * source, and `loaded_` records that it has done so.
 */
#include "game/world/MusicPlayer.h"

namespace game {

void MusicPlayer::start() {
    instance = this;
    if (!audioSource) audioSource = game_object().get_component<engine::AudioSource>();
    // Buttons left unset are skipped. Each listener keeps its own copy of the method pointer,
    // because the loop variable is gone by the time of a click.
    for (auto [button, command] :
         {std::pair{playButton, &MusicPlayer::Play}, std::pair{pauseButton, &MusicPlayer::Pause},
          std::pair{nextButton, &MusicPlayer::Next}, std::pair{prevButton, &MusicPlayer::Prev}})
        if (button) button->add_listener([this, command = command] { (this->*command)(); });
    if (!audioClips.empty()) load(currentTrackIndex);
    Play();
}

void MusicPlayer::load(int track) {
    // at() throws if the track index lies outside the list.
    audioSource->clip = audioClips.at(std::size_t(track));
    loaded_ = true;
}

void MusicPlayer::Play() {
    // Covers a list that was still empty at start(). Once a clip is loaded, Play leaves it in
    // place.
    if (!loaded_ && !audioClips.empty()) load(currentTrackIndex);
    audioSource->play();
}

void MusicPlayer::Pause() {
    audioSource->pause();
}

void MusicPlayer::Next() {
    if (audioClips.empty()) return;
    // Wraps at the end: with 3 tracks, index 2 goes to 0.
    currentTrackIndex = (currentTrackIndex + 1) % int(audioClips.size());
    load(currentTrackIndex);
    audioSource->play();
}

void MusicPlayer::Prev() {
    if (audioClips.empty()) return;
    // Wraps at the front: with 3 tracks, index 0 goes to 2.
    currentTrackIndex = currentTrackIndex <= 0 ? int(audioClips.size()) - 1 : currentTrackIndex - 1;
    load(currentTrackIndex);
    audioSource->play();
}

REGISTER_CLASS(MusicPlayer, "MusicPlayer") {
    b.field("audioSource", &MusicPlayer::audioSource)
        .field("playButton", &MusicPlayer::playButton)
        .field("pauseButton", &MusicPlayer::pauseButton)
        .field("nextButton", &MusicPlayer::nextButton)
        .field("prevButton", &MusicPlayer::prevButton)
        .field("currentTrackIndex", &MusicPlayer::currentTrackIndex);
    b.command("Play", &MusicPlayer::Play)
        .command("Pause", &MusicPlayer::Pause)
        .command("Next", &MusicPlayer::Next)
        .command("Prev", &MusicPlayer::Prev);
}

}  // namespace game
