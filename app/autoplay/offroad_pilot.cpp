#include "app/autoplay/offroad_pilot.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/ui/player_actions.h"
#include "game/offroad/Gameplay.h"
#include "game/offroad/Player.h"
#include "game/scenes/city_content.h"
#include "kit/autopilot/trigger_probe.h"
#include "kit/vehicle/vehicle_kit.h"

namespace app {

namespace {

// Where the level takes the bus over: its stops and drop-offs.
bool takes_the_bus(std::string_view tag) {
    return tag.starts_with("animcube") || tag.starts_with("complete");
}

std::optional<kit::SpeedLimit> limit_for(const game::offroad::VolumeLayout& v) {
    if (v.tag == "tollplaza") return kit::SpeedLimit{v.distance, 10, 25, 5};
    if (v.tag == "Bridgecam") return kit::SpeedLimit{v.distance, 30, 30, v.length / 2};
    return std::nullopt;
}

constexpr float kStopShort = 4.5f;
constexpr int kStuckFrames = 180;

kit::VehicleController* bus() {
    return kit::VehicleKit::instance().active_vehicle();
}

game::Gameplay* controller(engine::Engine& e) {
    return e.find_object_of_type<game::Gameplay>();
}

}  // namespace

const game::offroad::LevelLayout* offroad_level(int level_no) {
    static const game::offroad::OffroadMap map =
        game::offroad::load_offroad_map(game::city::content_dir() / "offroad" / "offroad.json");
    return map.level(level_no);
}

OffroadPilot::OffroadPilot(engine::Engine& e, const game::offroad::LevelLayout& layout)
    : e_(e), level_no_(layout.level_no), driver_(kit::Route(layout.route)) {
    std::vector<kit::SpeedLimit> limits;
    for (const auto& v : layout.volumes) {
        volumes_.push_back({v.tag, v.distance, nullptr, takes_the_bus(v.tag)});
        if (auto l = limit_for(v)) limits.push_back(*l);
    }
    driver_.set_limits(std::move(limits));
    attach_probes();
}

// Each volume of the level's root, matched in driving order to the content's list by tag.
void OffroadPilot::attach_probes() {
    game::Gameplay* g = controller(e_);
    if (!g || std::size_t(level_no_) >= g->levels.size()) return;
    std::vector<engine::GameObject*> children;
    for (engine::Transform* c : g->levels[std::size_t(level_no_)]->transform().children())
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
        if (!v.entered) v.entered = std::make_shared<bool>(false);
    }
}

bool OffroadPilot::completed() const {
    kit::VehicleController* vehicle = bus();
    auto* player = vehicle ? vehicle->game_object().get_component<game::Player>() : nullptr;
    return player && player->complete_p && player->complete_p->active_in_hierarchy();
}

// The goal is the first volume of that tag the bus has not entered yet.
void OffroadPilot::set_goal(std::string tag) {
    goal_ = std::move(tag);
    goal_index_ = -1;
    for (std::size_t i = 0; i < volumes_.size(); ++i)
        if (volumes_[i].tag == goal_ && !*volumes_[i].entered) {
            goal_index_ = int(i);
            break;
        }
}

bool OffroadPilot::goal_reached() const {
    if (goal_.empty()) return completed();
    return goal_index_ >= 0 && *volumes_[std::size_t(goal_index_)].entered;
}

int OffroadPilot::volumes_entered(std::string_view tag) const {
    return int(std::count_if(volumes_.begin(), volumes_.end(), [&](const Volume& v) {
        return v.tag.starts_with(tag) && *v.entered;
    }));
}

// The driving view is on and the bus is free: no intro, stop scene or toll plaza holds it.
bool OffroadPilot::player_has_control() const {
    kit::VehicleController* vehicle = bus();
    game::Gameplay* g = controller(e_);
    return vehicle && vehicle->engine_running() && vehicle->body() && vehicle->body()->drag() < 1 &&
           !vehicle->body()->kinematic() && g && g->rcccam && g->rcccam->active_in_hierarchy();
}

// The next place where the bus must stand: the next stop or drop-off not yet entered, or the
// middle of the goal volume of a drive-to.
void OffroadPilot::plan_stop() {
    float stop = -1;
    for (const Volume& v : volumes_) {
        if (*v.entered) continue;
        bool goal = goal_index_ >= 0 && &v == &volumes_[std::size_t(goal_index_)];
        if (v.stop || goal) {
            stop = v.stop ? v.distance - kStopShort + stop_nudge_ : v.distance + 2;
            break;
        }
    }
    driver_.set_stop(stop);
}

void OffroadPilot::release(std::vector<engine::PlatformEvent>& out) {
    pad_.release(out);
}

// A press is a pointer going down and up at the button's centre, as a finger does.
void OffroadPilot::press(engine::GameObject* button, std::vector<engine::PlatformEvent>& out) {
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

void OffroadPilot::before_frame(std::vector<engine::PlatformEvent>& out) {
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
    press(e_.find_path("Canvas/toll_pannel/OK"), out);
    if (!vehicle || !player_has_control()) {
        release(out);
        standing_frames_ = 0;
        located_ = false;
        stop_nudge_ = 0;
        return;
    }
    driver_.locate(vehicle->transform().position(), !located_);
    located_ = true;
    plan_stop();
    kit::DriverCommands c = driver_.step(*vehicle);
    bool wants_to_stand = driver_.stop() >= 0 && driver_.progress() >= driver_.stop() - 1;
    standing_frames_ = std::abs(vehicle->speed_kmh()) < 1 ? standing_frames_ + 1 : 0;
    if (standing_frames_ > kStuckFrames && wants_to_stand) {
        stop_nudge_ += 2;
        standing_frames_ = 0;
    }
    pad_.apply(out, c);
}

}  // namespace app
