/*
 * Finds the camera, recognises the bus and turns a screen point into a world ray, keeping no state
 * between calls.
 */
#include "game/world/world_queries.h"

#include <cmath>
#include <numbers>

#include "engine/render/renderer.h"

namespace game {

engine::Camera* main_camera(engine::Engine& engine) {
    for (engine::GameObject* o : engine.find_with_tag("MainCamera"))
        if (auto* camera = o->get_component<engine::Camera>();
            camera && camera->is_active_and_enabled())
            return camera;
    return engine.system<engine::Renderer>().drawing_camera();
}

bool is_bus(const engine::Contact& contact) {
    if (contact.tag == "Player") return true;
    if (!contact.other) return false;
    // Climbs from the touched object to the root; one tagged ancestor is enough.
    for (const engine::Transform* t = &contact.other->transform(); t; t = t->parent())
        if (t->game_object().compare_tag("Player")) return true;
    return false;
}

Ray screen_ray(const engine::Camera& camera, engine::ui::Vec2 point, engine::ui::Vec2 screen) {
    float aspect = screen.y > 0 ? screen.x / screen.y : 1;
    // The field of view is the full vertical angle in degrees: dividing by 360 both halves it and
    // converts to radians, so 90 gives tan(45 degrees) = 1.
    float half_height = std::tan(camera.field_of_view * std::numbers::pi_v<float> / 360);
    // Maps 0..width to -1..1, so 600 of 800 gives 0.5; a screen without size gives the centre.
    float nx = screen.x > 0 ? 2 * point.x / screen.x - 1 : 0;
    float ny = screen.y > 0 ? 2 * point.y / screen.y - 1 : 0;
    engine::Vec3 local{nx * half_height * aspect, ny * half_height, 1};
    const engine::Transform& t = camera.transform();
    return {t.position(), (t.rotation() * local).normalized()};
}

}  // namespace game
