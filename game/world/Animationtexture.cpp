/*
 * Adds speed times frame time to an offset in each late update, then writes it to the object's
 * material.
 */
#include "game/world/Animationtexture.h"

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"

namespace game {

void Animationtexture::late_update() {
    float dt = engine().time().delta_time();
    // Advances even while the renderer is off. At the default speed, a 0.02 s frame moves x by
    // -0.01.
    uvOffset.x += Animationspeed.x * dt;
    uvOffset.y += Animationspeed.y * dt;
    auto* renderer = game_object().get_component<engine::MeshRenderer>();
    if (renderer && renderer->enabled())
        if (engine::Material* material = renderer->material())
            material->main_texture_offset = uvOffset;
}

REGISTER_CLASS(Animationtexture, "Animationtexture") {
    b.field("Animationspeed", &Animationtexture::Animationspeed)
        .field("uvOffset", &Animationtexture::uvOffset);
}

}  // namespace game
