/*
 * Adds a small turn to the object's local rotation every frame.
 */
#include "game/world/Rotatecamera.h"

#include "engine/core/engine.h"

namespace game {

void Rotatecamera::update() {
    // At 90 degrees per second, a 0.02 s frame turns it 1.8 degrees.
    float degrees = rotationSpeed * engine().time().delta_time();
    transform().set_local_rotation(transform().local_rotation() *
                                   engine::Quat::axis_angle({0, 1, 0}, degrees));
}

REGISTER_CLASS(Rotatecamera, "Rotatecamera") {
    b.field("rotationSpeed", &Rotatecamera::rotationSpeed);
}

}  // namespace game
