// The driving view the player picks with the camera button (V on the keyboard, Back on a pad):
// cockpit, chase or high, in the city and off-road levels alike. The choice is kept in the store
// (keys::CameraView), so the next level and the next launch drive with it.
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_maker.h"
#include "kit/vehicle/chase_camera.h"

namespace game {

// The stored view; chase when none is stored or the stored number is no view.
kit::ChaseCamera::View saved_camera_view(engine::Engine& e);
// Puts the stored view on the driving rig.
void use_saved_camera_view(engine::Engine& e, kit::ChaseCamera& rig);
// The next view of the cycle on the scene's driving rig, stored. Without a rig in the scene
// the stored view still moves on, for the next level.
void next_camera_view(engine::Engine& e);
// The driving screen's camera button "CameraView", in its place at hand under `parent` (the
// column of drive_screen.h), pressing next_camera_view.
engine::ui::Button& camera_button(const engine::ui::UiMaker& ui, engine::GameObject& parent);

}  // namespace game
