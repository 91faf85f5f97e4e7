/*
 * Picks a random clip and plays it on the object's own audio source, which start() looks up and
 * PlayRandomMusic() needs.
 */
#include "game/world/RandomMusic.h"

#include "engine/core/engine.h"

namespace game {

void RandomMusic::start() {
    Instance = this;
    audioSource = game_object().get_component<engine::AudioSource>();
}

void RandomMusic::PlayRandomMusic() {
    int count = int(musicList.size());
    if (count == 0) return;
    if (count >= 2) {
        int index;
        // Draws again until the index differs from the last one. With a single clip this would
        // never end, hence the separate branch. The initial -1 matches no index, so the first draw
        // stands.
        do index = engine().random().range(0, count);
        while (index == lastIndex);
        lastIndex = index;
        audioSource->clip = musicList[std::size_t(index)];
    } else {
        audioSource->clip = musicList.front();
    }
    audioSource->play();
}

REGISTER_CLASS(RandomMusic, "RandomMusic") {
    b.field("audioSource", &RandomMusic::audioSource).field("lastIndex", &RandomMusic::lastIndex);
    b.command("PlayRandomMusic", &RandomMusic::PlayRandomMusic);
}

}  // namespace game
