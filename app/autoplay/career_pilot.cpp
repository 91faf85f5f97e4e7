#include "app/autoplay/career_pilot.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/ui/player_actions.h"
#include "game/career/Mode1Gameplay.h"
#include "kit/autopilot/trigger_probe.h"
#include "kit/vehicle/vehicle_kit.h"

namespace app {

namespace {

// Where the level takes the bus over: its stops and its drop-off point.
bool takes_the_bus(std::string_view tag) {
    return tag.starts_with("PickCube") || tag.starts_with("CmpCube");
}

// How slowly to pass what stands across the road, km/h.
std::optional<kit::SpeedLimit> limit_for(std::string_view tag, float distance) {
    if (tag.starts_with("Barrier")) return kit::SpeedLimit{distance, 15, 20, 25};
    if (tag == "tollplaza") return kit::SpeedLimit{distance, 10, 25, 5};
    return std::nullopt;
}

// The bus's centre stands this far short of a volume's middle when its front is well inside.
constexpr float kStopShort = 4.5f;
// A bus the plan wants moving that has stood this long creeps its stop on.
constexpr int kStuckFrames = 180;

kit::VehicleController* bus() {
    return kit::VehicleKit::instance().active_vehicle();
}

}  // namespace

const game::city::CityMap& career_map() {
    static const game::city::CityMap map =
        game::city::load_city_map(game::city::content_dir() / "career" / "city.json");
    return map;
}

const game::city::LevelLayout* career_level(int level_no) {
    return career_map().level(level_no);
}

CareerPilot::CareerPilot(engine::Engine& e, const game::city::LevelLayout& layout)
    : e_(e), level_no_(layout.level_no), driver_(kit::Route(layout.route)) {
    std::vector<kit::SpeedLimit> limits;
    for (const auto& t : layout.triggers) {
        volumes_.push_back({t.tag, t.distance, nullptr, takes_the_bus(t.tag)});
        if (auto l = limit_for(t.tag, t.distance)) limits.push_back(*l);
    }
    driver_.set_limits(std::move(limits));
    attach_probes();
}

// Each volume of the level's root, matched in driving order to the map's list by tag.
void CareerPilot::attach_probes() {
    auto* level = game::Mode1Gameplay::instance.get().get();
    if (!level || std::size_t(level_no_) >= level->Levels.size()) return;
    engine::GameObject& root = *level->Levels[std::size_t(level_no_)];
    std::vector<engine::GameObject*> children;
    for (engine::Transform* c : root.transform().children())
        if (auto* collider = c->game_object().get_component<engine::Collider>();
            collider && collider->is_trigger())
            children.push_back(&c->game_object());
    for (Volume& v : volumes_) {
        for (auto it = children.begin(); it != children.end(); ++it) {
            if ((*it)->tag() != v.tag) continue;
            v.entered = (*it)->add_component<kit::TriggerProbe>().entered;
            children.erase(it);
            break;
        }
        if (!v.entered) v.entered = std::make_shared<bool>(false);  // not in this level's root
    }
}

bool CareerPilot::completed() const {
    auto* level = game::Mode1Gameplay::instance.get().get();
    return level && level->Comp_Panel && level->Comp_Panel->active_in_hierarchy();
}

// The goal is the first volume of that tag or name the bus has not entered yet.
void CareerPilot::set_goal(std::string tag) {
    goal_ = std::move(tag);
    goal_index_ = -1;
    for (std::size_t i = 0; i < volumes_.size(); ++i)
        if (volumes_[i].tag == goal_ && !*volumes_[i].entered) {
            goal_index_ = int(i);
            break;
        }
}

bool CareerPilot::goal_reached() const {
    if (goal_.empty()) return completed();
    return goal_index_ >= 0 && *volumes_[std::size_t(goal_index_)].entered;
}

int CareerPilot::volumes_entered(std::string_view tag) const {
    return int(std::count_if(volumes_.begin(), volumes_.end(), [&](const Volume& v) {
        return v.tag.starts_with(tag) && *v.entered;
    }));
}

bool CareerPilot::player_has_control() const {
    kit::VehicleController* vehicle = bus();
    return vehicle && vehicle->engine_running() && vehicle->body() && vehicle->body()->drag() < 1 &&
           !vehicle->body()->kinematic();
}

// A press is a pointer going down and up at the button's centre, as a finger does.
void CareerPilot::press(engine::GameObject* button, std::vector<engine::PlatformEvent>& out) {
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
// goal volume of a drive-to.
void CareerPilot::plan_stop() {
    float stop = -1;
    for (const Volume& v : volumes_) {
        if (*v.entered) continue;
        if (v.stop || (goal_index_ >= 0 && &v == &volumes_[std::size_t(goal_index_)])) {
            stop = v.distance - kStopShort + stop_nudge_;
            if (!v.stop) stop = v.distance + 2;  // drive through an ordinary volume's middle
            break;
        }
    }
    driver_.set_stop(stop);
}

void CareerPilot::release(std::vector<engine::PlatformEvent>& out) {
    pad_.release(out);
}

void CareerPilot::before_frame(std::vector<engine::PlatformEvent>& out) {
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
    // The buttons a player must press to go on.
    press(e_.find_path("Canvas/Toll_Panel/OK"), out);
    auto* level = game::Mode1Gameplay::instance.get().get();
    if (vehicle && !vehicle->engine_running() && level && level->Engine_Button1)
        press(level->Engine_Button1.get(), out);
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
