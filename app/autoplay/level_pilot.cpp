#include "app/autoplay/level_pilot.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/ui/player_actions.h"
#include "kit/autopilot/trigger_probe.h"
#include "kit/vehicle/vehicle_kit.h"

namespace app {

namespace {

// The bus's centre stands this far short of a volume's middle when its front is well inside.
constexpr float kStopShort = 4.5f;
// A bus the plan wants moving that has stood this long creeps its stop on.
constexpr int kStuckFrames = 180;

kit::VehicleController* bus() {
    return kit::VehicleKit::instance().active_vehicle();
}

std::vector<kit::SpeedLimit> limits_of(const std::vector<PilotVolume>& volumes) {
    std::vector<kit::SpeedLimit> out;
    for (const PilotVolume& v : volumes)
        if (v.limit) out.push_back(*v.limit);
    return out;
}

}  // namespace

LevelPilot::LevelPilot(engine::Engine& e, LevelRules rules)
    : e_(e), rules_(std::move(rules)), driver_(kit::Route(rules_.route)) {
    driver_.set_limits(limits_of(rules_.volumes));
    for (const PilotVolume& v : rules_.volumes) volumes_.push_back({v, nullptr});
    attach_probes();
}

// Each volume of the level's root, matched in driving order to the content's list by tag.
void LevelPilot::attach_probes() {
    std::vector<engine::GameObject*> children;
    if (rules_.root)
        for (engine::Transform* c : rules_.root->transform().children())
            if (auto* collider = c->game_object().get_component<engine::Collider>();
                collider && collider->is_trigger())
                children.push_back(&c->game_object());
    for (Volume& v : volumes_) {
        for (auto it = children.begin(); it != children.end(); ++it) {
            if ((*it)->tag() != v.layout.tag) continue;
            v.entered = (*it)->add_component<kit::TriggerProbe>().entered;
            children.erase(it);
            break;
        }
        if (!v.entered) v.entered = std::make_shared<bool>(false);  // not in the level's root
    }
}

// The goal is the first volume of that tag the bus has not entered yet.
void LevelPilot::set_goal(std::string tag) {
    goal_ = std::move(tag);
    goal_index_ = -1;
    for (std::size_t i = 0; i < volumes_.size(); ++i)
        if (volumes_[i].layout.tag == goal_ && !*volumes_[i].entered) {
            goal_index_ = int(i);
            break;
        }
}

bool LevelPilot::goal_reached() const {
    if (goal_.empty()) return completed();
    return goal_index_ >= 0 && *volumes_[std::size_t(goal_index_)].entered;
}

int LevelPilot::volumes_entered(std::string_view tag) const {
    return int(std::count_if(volumes_.begin(), volumes_.end(), [&](const Volume& v) {
        return v.layout.tag.starts_with(tag) && *v.entered;
    }));
}

bool LevelPilot::player_has_control() const {
    kit::VehicleController* vehicle = bus();
    return vehicle && vehicle->engine_running() && vehicle->body() && vehicle->body()->drag() < 1 &&
           !vehicle->body()->kinematic() && (!rules_.view_on || rules_.view_on());
}

// A press is a pointer going down and up at the button's centre, as a finger does.
void LevelPilot::press(engine::GameObject* button, std::vector<engine::PlatformEvent>& out) {
    if (!button || !button->active_in_hierarchy()) return;
    engine::ui::Vec2 at;
    if (!engine::ui::press_point(e_.system<engine::ui::UiSystem>(), *button, at).empty()) return;
    for (auto type :
         {engine::PlatformEvent::Type::pointer_down, engine::PlatformEvent::Type::pointer_up}) {
        engine::PlatformEvent e;
        e.type = type;
        e.x = at.x;
        e.y = at.y;
        out.push_back(e);
    }
}

// The next place where the bus must stand: the next take-over volume not yet entered, or the
// middle of the goal volume of a drive-to.
void LevelPilot::plan_stop() {
    float stop = -1;
    for (const Volume& v : volumes_) {
        if (*v.entered) continue;
        bool goal = goal_index_ >= 0 && &v == &volumes_[std::size_t(goal_index_)];
        if (v.layout.stop || goal) {
            stop = v.layout.stop ? v.layout.distance - kStopShort + stop_nudge_
                                 : v.layout.distance + 2;
            break;
        }
    }
    driver_.set_stop(stop);
}

void LevelPilot::release(std::vector<engine::PlatformEvent>& out) {
    pad_.release(out);
}

void LevelPilot::before_frame(std::vector<engine::PlatformEvent>& out) {
    kit::VehicleController* vehicle = bus();
    if (vehicle) {
        engine::Vec3 p = vehicle->transform().position();
        if (last_position_) distance_ += (p - *last_position_).length();
        last_position_ = p;
    }
    if (completed() || (!goal_.empty() && goal_reached())) {
        pad_.apply(out, {0, 0, 0, true});
        return;
    }
    if (rules_.buttons)
        for (engine::GameObject* button : rules_.buttons()) press(button, out);
    if (!vehicle || !player_has_control()) {
        release(out);
        standing_frames_ = 0;
        located_ = false;  // the level may have moved the bus: find it again on the route
        stop_nudge_ = 0;
        return;
    }
    driver_.locate(vehicle->transform().position(), !located_);
    located_ = true;
    plan_stop();
    kit::DriverCommands c = driver_.step(*vehicle);
    // A bus held at its stop short of the volume creeps on.
    bool wants_to_stand = driver_.stop() >= 0 && driver_.progress() >= driver_.stop() - 1;
    standing_frames_ = std::abs(vehicle->speed_kmh()) < 1 ? standing_frames_ + 1 : 0;
    if (standing_frames_ > kStuckFrames && wants_to_stand) {
        stop_nudge_ += 2;
        standing_frames_ = 0;
    }
    pad_.apply(out, c);
}

}  // namespace app
