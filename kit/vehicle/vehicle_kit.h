// The vehicle kit's manager: process-wide, it knows the active player vehicle and the control
// type of the on-screen driving controls (touch buttons or steering wheel), and tells listeners
// when the control type changes. Its state is an engine::Static, so it starts over when the
// game restarts (and at the start of each scenario file).
//
// The active player vehicle is the one chosen with set_active_vehicle() while it is enabled on
// an active object, else the player vehicle (VehicleController::player()) enabled most recently
// that still is; nullptr when there is none. Game code that must "skip the call when the kit
// manager does not exist" tests active_vehicle() for nullptr.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/statics.h"

namespace kit {

class VehicleController;

enum class ControlType { touch_buttons, steering_wheel };

std::string_view control_type_name(ControlType type);  // "touch" or "wheel"

class VehicleKit {
public:
    static VehicleKit& instance();

    VehicleController* active_vehicle() const;
    void set_active_vehicle(VehicleController* vehicle);

    ControlType control_type() const { return state_->control; }
    // Switches the controls at once; listeners hear only a change.
    void set_control_type(ControlType type);
    // `listener` runs on each change while `owner` is alive; returns an id for remove_listener.
    int on_control_type_changed(const engine::Object& owner,
                                std::function<void(ControlType)> listener);
    void remove_listener(int id);

    // Called by VehicleController when it joins or leaves the active hierarchy.
    void vehicle_enabled(VehicleController& vehicle);
    void vehicle_disabled(VehicleController& vehicle);

private:
    struct Listener {
        int id;
        std::shared_ptr<engine::Lifetime> owner;
        std::function<void(ControlType)> call;
    };
    struct State {
        std::vector<engine::Ref<VehicleController>> enabled;  // player vehicles, enable order
        engine::Ref<VehicleController> chosen;
        ControlType control = ControlType::touch_buttons;
        std::vector<Listener> listeners;
        int next_id = 1;
    };
    static engine::Static<State> state_;
};

}  // namespace kit
