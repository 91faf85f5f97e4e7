/*
 * Polls the UI system's count of world presses and, when it has changed, casts a ray from the
 * camera through the press to see whether it lands on `button`.
 */
#include "game/world/Button1.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/ui_system.h"
#include "game/world/world_queries.h"
#include "kit/device/device_services.h"

namespace game {

namespace {

constexpr float kReach = 1000;  // metres a press reaches into the scene

}  // namespace

void Button1::start() {
    // Starting from the current count keeps presses made earlier from opening the page.
    presses_seen_ = engine().system<engine::ui::UiSystem>().world_presses();
}

void Button1::update() {
    auto& ui = engine().system<engine::ui::UiSystem>();
    if (ui.world_presses() == presses_seen_) return;
    // Recorded before the early returns, so a press that hits nothing is not tried again next
    // frame.
    presses_seen_ = ui.world_presses();
    engine::Camera* camera = main_camera(engine());
    if (!camera) return;
    Ray ray = screen_ray(*camera, ui.world_press_position(), ui.screen_size());
    engine::RaycastHit hit;
    if (!engine().system<engine::PhysicsWorld>().raycast(ray.from,
                                                         ray.from + ray.direction * kReach, &hit))
        return;
    // Compares the object itself: a collider on a child of `button` does not count.
    if (&hit.collider->game_object() == button.get())
        engine().system<kit::DeviceServices>().open_url(address);
}

REGISTER_CLASS(Button1, "Button1") {
    b.field("button", &Button1::button).field("address", &Button1::address);
}

}  // namespace game
