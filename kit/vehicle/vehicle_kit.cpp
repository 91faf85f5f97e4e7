/*
 * Finds the active vehicle by testing the chosen one first and then the enabled list from its
 * newest end, checking at each call that the candidate is still enabled. Vehicles join and leave
 * the list through vehicle_enabled() and vehicle_disabled(). A change of control type is stored
 * before the listeners run, so they already read the new value.
 */
#include "kit/vehicle/vehicle_kit.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "kit/vehicle/vehicle_controller.h"

namespace kit {

std::string_view control_type_name(ControlType type) {
    return type == ControlType::touch_buttons ? "touch" : "wheel";
}

engine::Static<VehicleKit::State> VehicleKit::state_{VehicleKit::State{}};

VehicleKit& VehicleKit::instance() {
    static VehicleKit kit;
    return kit;
}

VehicleController* VehicleKit::active_vehicle() const {
    const State& s = state_.get();
    if (VehicleController* v = s.chosen.get(); v && v->is_active_and_enabled()) return v;
    for (auto it = s.enabled.rbegin(); it != s.enabled.rend(); ++it)
        if (VehicleController* v = it->get(); v && v->is_active_and_enabled()) return v;
    return nullptr;
}

void VehicleKit::set_active_vehicle(VehicleController* vehicle) {
    state_->chosen = vehicle;
}

void VehicleKit::set_control_type(ControlType type) {
    State& s = state_.get();
    if (s.control == type) return;
    s.control = type;
    std::erase_if(s.listeners, [](const Listener& l) { return !l.owner->alive; });
    // Iterates over a copy, because a listener may add or remove listeners and so invalidate
    // iterators into the real list. Ownership is tested again since an earlier listener may have
    // ended a later one's owner.
    for (const Listener& l : std::vector<Listener>(s.listeners))
        if (l.owner->alive)
            engine::guarded("vehicle: control type listener", [&] { l.call(type); });
}

int VehicleKit::on_control_type_changed(const engine::Object& owner,
                                        std::function<void(ControlType)> listener) {
    State& s = state_.get();
    int id = s.next_id++;
    s.listeners.push_back({id, owner.lifetime(), std::move(listener)});
    return id;
}

void VehicleKit::remove_listener(int id) {
    std::erase_if(state_->listeners, [id](const Listener& l) { return l.id == id; });
}

void VehicleKit::vehicle_enabled(VehicleController& vehicle) {
    // Removing first keeps one entry per vehicle and moves one that is enabled again to the newest
    // end.
    vehicle_disabled(vehicle);
    if (vehicle.player()) state_->enabled.push_back(&vehicle);
}

void VehicleKit::vehicle_disabled(VehicleController& vehicle) {
    // Empty references are swept out in the same pass.
    std::erase_if(state_->enabled, [&](const engine::Ref<VehicleController>& r) {
        return !r || r.get() == &vehicle;
    });
}

}  // namespace kit
