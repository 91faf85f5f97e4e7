/*
 * Keeps the chosen view as a number in the store and steps it through the rig's cycle; a press
 * writes the store first, then the live rig if there is one.
 */
#include "game/common/camera_choice.h"

#include "game/common/drive_icons.h"
#include "game/common/drive_screen.h"
#include "game/core/saved_keys.h"

namespace game {

using View = kit::ChaseCamera::View;

View saved_camera_view(engine::Engine& e) {
    int stored = e.store().get_int(keys::CameraView, int(View::chase));
    return stored >= 0 && stored < kit::ChaseCamera::kViews ? View(stored) : View::chase;
}

void use_saved_camera_view(engine::Engine& e, kit::ChaseCamera& rig) {
    rig.set_view(saved_camera_view(e));
}

void next_camera_view(engine::Engine& e) {
    auto* rig = e.find_object_of_type<kit::ChaseCamera>(true);
    // The rig's current view wins over the stored one, so the cycle continues from what it shows.
    View next = kit::ChaseCamera::next(rig ? rig->view() : saved_camera_view(e));
    e.store().set_int(keys::CameraView, int(next));
    if (rig) rig->set_view(next);
}

engine::ui::Button& camera_button(const engine::ui::UiMaker& ui, engine::GameObject& parent) {
    engine::ui::Button& pressed =
        drive::icon_button(ui, parent, {"CameraView", icons::kCamera, "Camera"},
                           drive::at_hand(drive::AtHand::camera), engine::ui::kTopLeft);
    // The listener runs after this function returns, so it captures a pointer to the engine by
    // value.
    engine::Engine* e = &parent.engine();
    pressed.add_listener([e] { next_camera_view(*e); });
    return pressed;
}

}  // namespace game
