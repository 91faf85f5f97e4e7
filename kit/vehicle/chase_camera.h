// The chase camera rig: a root object that follows a vehicle, a pivot (child 0) held `distance`
// metres behind and `height` metres above it, looking at it, and the driving camera's object
// (child 0 of the pivot, so child 0 of child 0 of the rig). The rig's ChaseCamera moves only the
// root and the pivot; the renderer's camera component sits on the camera object.
//
// Contract: the target is set_target()'s object, else the kit's active player vehicle. The rig
// follows in late_update using the target's drawn pose (interpolated physics pose), turning
// toward the target's heading and easing into new distance and height settings; distance() and
// height() report the settings, not the eased values. When the rig is enabled (or its target
// changes) it jumps to the follow pose at once.
//
// The rig keeps the target in view: a ray through the physics world from just above the
// target's roof to where the camera would stand finds the first solid thing of the scenery
// between (a building, a tree, a lamp, a roof over the road); the camera then stands in front
// of it, at once, and eases back out once the way is clear again. target_hidden() tells whether,
// at the camera's pose now, scenery stands between the camera and the point it looks at.
//
// Views: chase (the settings above), high (further back and well above, the same clearing) and
// cockpit (the driver's seat: the rig takes the target's whole pose, pitch and roll too, and the
// camera stands at cockpit_eye looking ahead). A change of view jumps to it at once. The rig's
// object `cockpit` (the dashboard, wheel, windscreen frame and mirrors, a child of the root so it
// rides in the target's frame) shows only in the cockpit view.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/rigidbody.h"

namespace kit {

class ChaseCamera final : public engine::Behaviour {
public:
    enum class View { cockpit, chase, high };
    static constexpr int kViews = 3;
    View view() const { return view_; }
    void set_view(View view);
    // The view after `view` in the cycle cockpit -> chase -> high -> cockpit.
    static View next(View view) { return View((int(view) + 1) % kViews); }

    float distance() const { return distance_; }
    void set_distance(float metres) { distance_ = metres; }
    float height() const { return height_; }
    void set_height(float metres) { height_ = metres; }
    // How fast the rig turns with the target and eases into new settings, per second.
    float turn_rate = 3.0f;
    float ease_rate = 2.0f;
    // The point looked at, above the target's origin.
    float look_height = 1.5f;

    void set_target(engine::GameObject* target);
    engine::GameObject* target() const;
    // Child 0 of child 0, where the driving camera is; nullptr when the rig lacks it.
    engine::GameObject* camera_object() const;
    // Jumps to the follow pose at the next late_update.
    void snap() { snap_ = true; }
    // Scenery (a solid collider outside the target) on the line from the camera to the point
    // it looks at. When late_update tried that very line and the physics world has not changed
    // since, the answer is that ray's.
    bool target_hidden();
    // The share of the follow distance the camera stands at now: 1 with nothing in the way.
    float reach() const { return reach_; }
    // Above the target's origin: where the ray that keeps the view clear starts.
    float roof_height = 3.4f;
    // The high view's distance and height over the chase settings.
    float high_distance = 1.4f, high_height = 2.4f;
    // The driver's eye in the target's frame, and how far (degrees) the cockpit view looks down.
    engine::Vec3 cockpit_eye{-0.7f, 2.05f, 5.0f};
    float cockpit_pitch = 8;
    // The camera's vertical field of view, degrees: wider from the seat, so the dashboard and
    // the mirrors show with the road.
    float field_of_view = 60, cockpit_field_of_view = 72;
    // Shown in the cockpit view only.
    engine::Ref<engine::GameObject> cockpit;
    // Off, the camera stands at its follow pose whatever is in the way (to see what keeping
    // clear saves).
    bool keep_clear = true;

    void on_enable() override { snap_ = true; }
    void late_update() override;

    static void bind(engine::ClassBuilder<ChaseCamera>& b);

private:
    float distance_ = 18.0f;
    float height_ = 7.0f;
    engine::Ref<engine::GameObject> target_;
    engine::GameObject* followed_ = nullptr;
    engine::Ref<engine::Rigidbody> followed_body_;  // the followed object's body, if it has one
    engine::Vec3 eye_{0, -1, 0};                    // the pivot's last local position and
    float looked_at_ = -1;                          // look height, to skip unchanged work
    float yaw_ = 0, eased_distance_ = 0, eased_height_ = 0, reach_ = 1;
    bool snap_ = true;
    View view_ = View::chase;
    // The last line late_update tried from a camera spot to the looked-at point, in the
    // physics world's version then.
    struct Sight {
        engine::Vec3 from, to;
        bool blocked = false;
        std::uint64_t version = UINT64_MAX;
    } sight_;

    void follow_from_seat(engine::Vec3 position, engine::Quat rotation);
    void show_cockpit(bool shown);
};

// A rig named `name`: the root with a ChaseCamera, its child "Pivot", and the pivot's child
// "Camera" (where the camera component goes).
engine::GameObject& build_chase_rig(engine::Engine& engine, std::string name = "Rcc_Cam",
                                    engine::GameObject* parent = nullptr);

}  // namespace kit
