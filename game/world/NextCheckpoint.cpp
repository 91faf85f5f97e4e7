/*
 * Registers the marker's two neighbour references and the shared `instance` as named fields for
 * the scene.
 */
#include "game/world/NextCheckpoint.h"

namespace game {

REGISTER_CLASS(NextCheckpoint, "NextCheckpoint") {
    b.field("PreviusCheckpoint", &NextCheckpoint::PreviusCheckpoint)
        .field("NxtCheckpoint", &NextCheckpoint::NxtCheckpoint)
        .static_field("instance", &NextCheckpoint::instance.get());
}

}  // namespace game
