/*
 * Keeps a single InAppReview published: the first to awake becomes Instance, and a later one
 * removes itself.
 */
#include "game/ads/InAppReview.h"

#include "engine/core/engine.h"

namespace game {

void InAppReview::awake() {
    if (Instance.get() && Instance.get() != this) {
        // The whole object goes, with whatever else it carries.
        engine().destroy(game_object());
        return;
    }
    Instance = this;
}

void InAppReview::on_destroy() {
    // A destroyed duplicate must not clear the survivor's entry.
    if (Instance.get() == this) Instance = nullptr;
}

REGISTER_CLASS(InAppReview, "InAppReview") {
    b.static_field("Instance", &InAppReview::Instance.get());
    b.field("ui", &InAppReview::ui).field("audioManager", &InAppReview::audioManager);
}

}  // namespace game
