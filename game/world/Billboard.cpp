#include "game/world/Billboard.h"

#include "game/world/world_queries.h"

namespace game {

void Billboard::start() {
    m_Camera = main_camera(engine());
}

void Billboard::update() {
    engine::Vec3 away = transform().position() - m_Camera->transform().position();
    away.y = 0;
    // Straight above or below the camera there is no horizontal direction to face.
    if (away.length() <= 0) return;
    transform().set_rotation(engine::Quat::look_rotation(away));
}

REGISTER_CLASS(Billboard, "Billboard") {
    b.field("m_Camera", &Billboard::m_Camera);
}

}  // namespace game
