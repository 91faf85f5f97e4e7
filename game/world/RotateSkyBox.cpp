/*
 * Adds up game time and writes the resulting angle to the current sky material each frame.
 */
#include "game/world/RotateSkyBox.h"

#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace game {

void RotateSkyBox::start() {
    engine::log_info("RotateSkyBox: turning the sky by _Rotation at " +
                     std::to_string(Rotate_Speed) + " per second");
}

void RotateSkyBox::update() {
    turned_time_ += engine().time().delta_time();
    // The material is fetched anew and given the whole angle, so a sky swapped in midway continues
    // from the same rotation.
    if (engine::Material* sky = engine().system<engine::Renderer>().settings().skybox.get())
        sky->set_float("_Rotation", float(turned_time_ * Rotate_Speed));
}

REGISTER_CLASS(RotateSkyBox, "RotateSkyBox") {
    b.field("Rotate_Speed", &RotateSkyBox::Rotate_Speed);
}

}  // namespace game
