// Small lookups the world props share: the main camera and whether a contact is the bus.
#pragma once

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/geometry.h"

namespace game {

// The camera a prop faces: the enabled camera on an active object tagged "MainCamera", else the
// camera that draws the frame; nullptr when there is neither.
engine::Camera* main_camera(engine::Engine& engine);

// The line of sight through a point of the screen (pixels, origin bottom-left) of a camera that
// draws the whole screen.
struct Ray {
    engine::Vec3 from;
    engine::Vec3 direction;  // unit length
};
Ray screen_ray(const engine::Camera& camera, engine::ui::Vec2 point, engine::ui::Vec2 screen);

// The bus is the object tagged "Player": a contact from it comes from its body collider, a
// child of that object.
bool is_bus(const engine::Contact& contact);

}  // namespace game
