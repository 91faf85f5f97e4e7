/*
 * Computes the offset afresh from the total game time on each update instead of adding steps, so
 * speed 0.5 at time 4 gives 2 whatever the frame rate.
 */
#include "game/world/texture_offset.h"

#include "engine/core/engine.h"

namespace game {

void texture_offset::update() {
    float t = float(engine().time().time());
    if (x) ThisMat->main_texture_offset = {0, speed * t};
    if (y) ThisMat->main_texture_offset = {-speed * t, 0};
}

REGISTER_CLASS(texture_offset, "texture_offset") {
    b.field("x", &texture_offset::x)
        .field("y", &texture_offset::y)
        .field("ThisMat", &texture_offset::ThisMat)
        .field("speed", &texture_offset::speed);
}

}  // namespace game
