// The scenario commands that play as a person at the controls would: the autopilot driving on
// to a trigger volume with real physics, the pointer held on a UI element, a key held, and the
// expectation on the bus's speed.
//
// "drive to" keeps one autopilot per level scene (the career's pilot in a city level, the
// off-road pilot in an off-road one): a new one when the level scene was loaded again, so a file
// can drive a level, go on to the next one and drive again.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "app/autoplay/career_pilot.h"
#include "app/autoplay/offroad_pilot.h"
#include "app/scenario/session.h"
#include "engine/input/input.h"
#include "engine/platform/event_pump.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/career/Mode1Gameplay.h"
#include "game/core/play_selection.h"
#include "game/offroad/Gameplay.h"
#include "kit/vehicle/vehicle_controller.h"
#include "kit/vehicle/vehicle_kit.h"

namespace app {

namespace {

using Words = std::vector<std::string>;

constexpr double kDefaultDriveSeconds = 120;
constexpr double kMaxSeconds = 3600;

// The level controller of the scene the pilot was made for, and the pilot of its mode.
struct PilotSlot {
    engine::Ref<engine::Behaviour> level;
    std::unique_ptr<LevelPilot> pilot;
    std::unique_ptr<engine::EventPump> pump;
};

[[noreturn]] void no_route() {
    throw ScenarioError("drive to: the map has no route for level " +
                        std::to_string(int(game::PlaySelection::LevelNO)));
}

PilotSlot& pilot_for(Session& s) {
    auto& slot = s.slots["autopilot"];
    if (!slot) slot = std::make_shared<PilotSlot>();
    auto& p = *std::static_pointer_cast<PilotSlot>(slot);
    engine::Behaviour* city = game::Mode1Gameplay::instance.get().get();
    engine::Behaviour* offroad = city ? nullptr : s.engine().find_object_of_type<game::Gameplay>();
    engine::Behaviour* level = city ? city : offroad;
    if (!level) throw ScenarioError("drive to: no city or off-road level is loaded");
    if (p.level.get() != level) {
        int level_no = game::PlaySelection::LevelNO;
        std::optional<LevelRules> rules =
            city ? career_rules(s.engine(), level_no) : offroad_rules(s.engine(), level_no);
        if (!rules) no_route();
        p.pilot = std::make_unique<LevelPilot>(s.engine(), std::move(*rules));
        p.level = level;
        p.pump = std::make_unique<engine::EventPump>(s.engine());
    }
    return p;
}

bool drive(Session& s, LevelPilot& pilot, engine::EventPump& pump, const std::string& goal,
           int frames) {
    pilot.set_goal(goal);
    std::vector<engine::PlatformEvent> events;
    for (int i = 0; i < frames && !pilot.goal_reached(); ++i) {
        events.clear();
        pilot.before_frame(events);
        pump.apply(events);
        s.frames(1);
    }
    events.clear();
    pilot.release(events);
    pump.apply(events);
    return pilot.goal_reached();
}

int frames_for(Session& s, double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > kMaxSeconds)
        throw ScenarioError("a time of " + format_number(seconds) + " s is out of range (0 to " +
                            format_number(kMaxSeconds) + ")");
    (void)s;
    return int(std::ceil(seconds * 60));
}

// "drive to <tag|object> [within <seconds>]"
void drive_to(Session& s, const Words& w) {
    if (!(w.size() == 2 || (w.size() == 4 && w[2] == "within")) || w[0] != "to")
        throw ScenarioError("usage: drive to <tag|object> [within <seconds>]");
    std::string goal = w[1];
    if (engine::GameObject* o = s.resolve(goal); o && !o->tag().empty()) goal = o->tag();
    double seconds = w.size() == 4 ? number_arg(w[3]) : kDefaultDriveSeconds;
    int frames = frames_for(s, seconds);
    PilotSlot& slot = pilot_for(s);
    bool reached = drive(s, *slot.pilot, *slot.pump, goal, frames);
    if (!reached)
        throw ScenarioError("the autopilot did not reach " + w[1] + " within " +
                            format_number(seconds) + " s");
}

// "hold <object> <seconds>": the pointer pressed at the element's centre for that long.
void hold(Session& s, const Words& w) {
    need_words(w, 2, "hold <object> <seconds>");
    engine::GameObject& o = s.object(w[0]);
    auto* rect = o.get_component<engine::ui::RectTransform>();
    if (!rect) throw ScenarioError(w[0] + " is not a UI element");
    int frames = frames_for(s, number_arg(w[1]));
    auto& ui = s.engine().system<engine::ui::UiSystem>();
    ui.layout();
    engine::ui::Rect r = rect->screen_rect();
    engine::ui::Vec2 centre = (r.min + r.max) * 0.5f;
    ui.pointer_down(centre);
    s.frames(frames);
    ui.pointer_up(centre);
}

const std::map<std::string, engine::Key, std::less<>> kKeys = {
    {"w", engine::Key::w},         {"a", engine::Key::a},           {"s", engine::Key::s},
    {"d", engine::Key::d},         {"up", engine::Key::up},         {"down", engine::Key::down},
    {"left", engine::Key::left},   {"right", engine::Key::right},   {"space", engine::Key::space},
    {"enter", engine::Key::enter}, {"escape", engine::Key::escape}, {"e", engine::Key::e},
    {"h", engine::Key::h},         {"l", engine::Key::l},           {"p", engine::Key::p},
    {"x", engine::Key::x},         {"z", engine::Key::z},           {"c", engine::Key::c},
};

// "key <name>[+<name>...] <seconds>": keys held down together for that long ("w+d": drive and
// steer right, as a player's two fingers do).
void key(Session& s, const Words& w) {
    need_words(w, 2, "key <name>[+<name>...] <seconds>");
    std::vector<engine::Key> held;
    for (std::size_t from = 0; from <= w[0].size();) {
        std::size_t to = std::min(w[0].find('+', from), w[0].size());
        std::string name = w[0].substr(from, to - from);
        auto it = kKeys.find(name);
        if (it == kKeys.end()) throw ScenarioError("no key named '" + name + "'");
        held.push_back(it->second);
        from = to + 1;
    }
    int frames = frames_for(s, number_arg(w[1]));
    auto& input = s.engine().system<engine::Input>();
    for (engine::Key k : held) input.set_key(k, true);
    s.frames(frames);
    for (engine::Key k : held) input.set_key(k, false);
    s.frames(1);
}

// "expect speed <min> <max>": the active bus's speed in km/h.
void expect_speed(Session& s, const Words& w) {
    need_words(w, 2, "expect speed <min> <max>");
    (void)s;
    kit::VehicleController* v = kit::VehicleKit::instance().active_vehicle();
    if (!v) throw ScenarioError("there is no active player vehicle");
    double lo = number_arg(w[0]), hi = number_arg(w[1]);
    double speed = v->speed_kmh();
    if (speed < lo || speed > hi)
        expectation_failed("speed " + format_number(lo) + " to " + format_number(hi) + " km/h",
                           format_number(speed) + " km/h");
}

void add_autopilot_commands() {
    add_command("drive", drive_to);
    add_command("hold", hold);
    add_command("key", key);
    add_expectation("speed", expect_speed);
}

const CommandRegistration registration(add_autopilot_commands);

}  // namespace

}  // namespace app
