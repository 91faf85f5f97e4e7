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
#include "engine/ui/canvas.h"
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

// Where a UI element's centre is on the screen, and the screen pixels per unit of its canvas.
struct Spot {
    engine::ui::Vec2 centre;
    float scale = 1;
};

Spot spot_of(Session& s, const std::string& name) {
    engine::GameObject& o = s.object(name);
    auto* rect = o.get_component<engine::ui::RectTransform>();
    engine::ui::Canvas* canvas = nullptr;  // the outermost one lays out the screen
    for (engine::Transform* t = &o.transform(); t; t = t->parent())
        if (auto* c = t->game_object().get_component<engine::ui::Canvas>()) canvas = c;
    if (!rect || !canvas) throw ScenarioError(name + " is not a UI element");
    auto& ui = s.engine().system<engine::ui::UiSystem>();
    ui.layout();
    return {rect->screen_rect().center(), ui.scale_of(*canvas)};
}

// "hold <object> [<object> ...] <seconds>": each element pressed at its centre by a finger of
// its own (the mouse for one), all held for that long, then let go in the order given.
void hold(Session& s, const Words& w) {
    if (w.size() < 2) throw ScenarioError("usage: hold <object> [<object> ...] <seconds>");
    int frames = frames_for(s, number_arg(w.back()));
    std::vector<engine::ui::Vec2> centres;
    for (std::size_t i = 0; i + 1 < w.size(); ++i) centres.push_back(spot_of(s, w[i]).centre);
    auto& ui = s.engine().system<engine::ui::UiSystem>();
    const int first = centres.size() == 1 ? 0 : 1;
    for (std::size_t i = 0; i < centres.size(); ++i) ui.pointer_down(centres[i], first + int(i));
    s.frames(frames);
    for (std::size_t i = 0; i < centres.size(); ++i) ui.pointer_up(centres[i], first + int(i));
}

// Where each finger the file put down stands, and its canvas's scale.
using Touches = std::map<int, Spot>;

// "touch <finger> down <object>", "touch <finger> move <dx> <dy>", "touch <finger> up": one
// finger (1 and up; 0 is the mouse) put down on an element's centre, moved by canvas units
// (y up), lifted. Frames run only as the file runs them.
void touch(Session& s, const Words& w) {
    const char* usage = "usage: touch <finger> down <object> | move <dx> <dy> | up";
    if (w.size() < 2) throw ScenarioError(usage);
    const double n = number_arg(w[0]);
    if (n != std::floor(n) || n < 0 || n > 9)
        throw ScenarioError("a finger is a whole number from 0 to 9, not " + w[0]);
    const int finger = int(n);
    auto& slot = s.slots["touches"];
    if (!slot) slot = std::make_shared<Touches>();
    Touches& touches = *std::static_pointer_cast<Touches>(slot);
    auto& ui = s.engine().system<engine::ui::UiSystem>();
    const bool down = touches.count(finger) > 0 && ui.pointer_held(finger);
    if (w[1] == "down" && w.size() == 3) {
        if (down) throw ScenarioError("finger " + w[0] + " is down already");
        touches[finger] = spot_of(s, w[2]);
        ui.pointer_down(touches[finger].centre, finger);
    } else if (w[1] == "move" && w.size() == 4) {
        if (!down) throw ScenarioError("finger " + w[0] + " is not down");
        Spot& at = touches[finger];
        at.centre = at.centre +
                    engine::ui::Vec2{float(number_arg(w[2])), float(number_arg(w[3]))} * at.scale;
        ui.pointer_move(at.centre, finger);
    } else if (w[1] == "up" && w.size() == 2) {
        if (!down) throw ScenarioError("finger " + w[0] + " is not down");
        ui.pointer_up(touches[finger].centre, finger);
        touches.erase(finger);
    } else {
        throw ScenarioError(usage);
    }
}

// The active bus's place and compass heading (degrees clockwise from +z), as "mark bus" saw it.
struct BusMark {
    engine::Vec3 position;
    float heading = 0;
};

kit::VehicleController& active_bus() {
    kit::VehicleController* v = kit::VehicleKit::instance().active_vehicle();
    if (!v) throw ScenarioError("there is no active player vehicle");
    return *v;
}

BusMark bus_now() {
    const engine::Transform& t = active_bus().transform();
    const engine::Vec3 forward = t.rotation() * engine::Vec3{0, 0, 1};
    return {t.position(), float(std::atan2(forward.x, forward.z) * 180 / 3.14159265358979)};
}

// "mark bus": remembers where the active bus stands and which way it faces.
void mark(Session& s, const Words& w) {
    if (w.size() != 1 || w[0] != "bus") throw ScenarioError("usage: mark bus");
    s.slots["bus mark"] = std::make_shared<BusMark>(bus_now());
}

const BusMark& bus_mark(Session& s) {
    auto found = s.slots.find("bus mark");
    if (found == s.slots.end()) throw ScenarioError("no 'mark bus' before this expectation");
    return *std::static_pointer_cast<BusMark>(found->second);
}

// "expect moved <metres>": the active bus stands at least that far (on the ground) from its mark.
void expect_moved(Session& s, const Words& w) {
    need_words(w, 1, "expect moved <metres>");
    const BusMark& then = bus_mark(s);
    const engine::Vec3 d = bus_now().position - then.position;
    const double metres = std::hypot(d.x, d.z);
    if (metres < number_arg(w[0]))
        expectation_failed("moved " + w[0] + " m or more", format_number(metres) + " m");
}

// "expect turned left|right <degrees>": the active bus turned that way by at least that much
// since its mark.
void expect_turned(Session& s, const Words& w) {
    need_words(w, 2, "expect turned left|right <degrees>");
    if (w[0] != "left" && w[0] != "right")
        throw ScenarioError("expect turned left or right, not '" + w[0] + "'");
    const double turn = std::remainder(double(bus_now().heading - bus_mark(s).heading), 360.0);
    const double wanted = number_arg(w[1]);
    const bool ok = w[0] == "right" ? turn >= wanted : -turn >= wanted;
    if (!ok)
        expectation_failed(
            "turned " + w[0] + " " + w[1] + " degrees or more",
            format_number(std::abs(turn)) + " degrees " + (turn >= 0 ? "right" : "left"));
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
    add_command("touch", touch);
    add_command("mark", mark);
    add_command("key", key);
    add_expectation("speed", expect_speed);
    add_expectation("moved", expect_moved);
    add_expectation("turned", expect_turned);
}

const CommandRegistration registration(add_autopilot_commands);

}  // namespace

}  // namespace app
