#include "game/common/camera_choice.h"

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
    View next = kit::ChaseCamera::next(rig ? rig->view() : saved_camera_view(e));
    e.store().set_int(keys::CameraView, int(next));
    if (rig) rig->set_view(next);
}

}  // namespace game
