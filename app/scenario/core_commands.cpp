// The scenario commands of the engine core: device and clock set-up, the store, the play
// selection, scenes, frames, calls and fields, the application's foreground, and the
// expectations on scenes, objects, fields, the store, time and the development log.
#include <cmath>

#include "app/scenario/session.h"
#include "engine/core/log.h"
#include "game/ads/ad_presets.h"
#include "game/core/play_selection.h"

namespace app {

namespace {

using Words = std::vector<std::string>;
using engine::FieldKind;

// A load runs at the end of the frame that asked; the new scene's starts run in the next one.
constexpr int kLoadFrames = 2;

// Each branch checks its word and then writes straight to the live device. A bad value or an
// unknown setting throws before anything is assigned.
void set_device(Session& s, const Words& w) {
    if (w.size() != 2) throw ScenarioError("usage: device ram|network|mobile <value>");
    engine::Device& d = s.engine().device();
    if (w[0] == "ram") {
        d.ram_mb = int_arg(w[1]);
    } else if (w[0] == "network") {
        auto n = engine::parse_network(w[1]);
        if (!n) throw ScenarioError("network is none, carrier or lan, not '" + w[1] + "'");
        d.network = *n;
    } else if (w[0] == "mobile") {
        if (w[1] != "yes" && w[1] != "no") throw ScenarioError("mobile is yes or no");
        d.mobile = w[1] == "yes";
    } else {
        throw ScenarioError("unknown device setting '" + w[0] + "'");
    }
    // Reached only once a setting was accepted, since the bad cases throw. The whole device is
    // copied, so the session's settings agree with the running engine on all its fields.
    s.settings().device = d;
}

void set_clock(Session& s, const Words& w) {
    engine::Engine& e = s.engine();
    // The two-word form has to be taken first, because need_words below insists on exactly one
    // word. A date-time holds a space, so a file must quote it to pass it as one.
    if (w.size() == 2 && w[0] == "advance") {
        // Fractions are rounded to the nearest whole second, halves away from zero: 1.5 advances
        // by 2, 0.4 by nothing.
        e.wall_clock().advance(std::llround(number_arg(w[1])));
        return;
    }
    need_words(w, 1, "clock \"YYYY-MM-DD HH:MM:SS\" | clock advance <seconds>");
    auto t = engine::DateTime::parse(w[0]);
    if (!t) throw ScenarioError("'" + w[0] + "' is not a date-time YYYY-MM-DD HH:MM:SS");
    // The date is set together with the engine's present realtime reading, which ties the new wall
    // time to this moment of the run.
    e.wall_clock().set(*t, e.time().realtime_ticks());
}

void set_seed(Session& s, const Words& w) {
    need_words(w, 1, "seed <n>");
    // The cast wraps a negative number: -1 becomes 4294967295. The seed goes both into the
    // settings and into the generator already running, so later draws follow it at once.
    auto seed = std::uint32_t(int_arg(w[0]));
    s.settings().seed = seed;
    s.engine().random().seed(seed);
}

void store_command(Session& s, const Words& w) {
    engine::Store& store = s.engine().store();
    if (w.size() == 2 && w[0] == "delete") {
        store.remove(w[1]);
        return;
    }
    if (w.size() != 4 || w[0] != "set")
        throw ScenarioError("usage: store set <key> int|float|string <value> | store delete <key>");
    // The type word fixes how the value is parsed and stored, and expect_store later picks its
    // comparison by that stored type: exact for int and string, within a tolerance for float.
    if (w[2] == "int")
        store.set_int(w[1], int_arg(w[3]));
    else if (w[2] == "float")
        store.set_float(w[1], float(number_arg(w[3])));
    else if (w[2] == "string")
        store.set_string(w[1], w[3]);
    else
        throw ScenarioError("store type is int, float or string, not '" + w[2] + "'");
}

// Writes the game's static selection directly, with no range check here. Scene code sees the new
// number when it next reads it, so select belongs before the load that depends on it.
void select(Session&, const Words& w) {
    need_words(w, 2, "select level|bus <n>");
    if (w[0] == "level")
        game::PlaySelection::LevelNO = int_arg(w[1]);
    else if (w[0] == "bus")
        game::PlaySelection::_index = int_arg(w[1]);
    else
        throw ScenarioError("select level or bus, not '" + w[0] + "'");
}

void set_field(Session& s, const Words& w) {
    need_words(w, 2, "set <Class>.<field> <value>");
    // The ad components read their fields as they wake: before they exist, a value waits for
    // them (game/ads/ad_presets.h).
    std::string cls = w[0].substr(0, w[0].find('.'));
    // Both conditions matter: once an instance is live, the value is assigned to its field below
    // instead. A preset is not checked at this point, and it is recorded in the game's list and in
    // the session's settings alike.
    if (game::takes_field_presets(cls) && !s.live_instance(cls)) {
        game::ad_field_presets->push_back({w[0], w[1]});
        s.settings().presets.emplace_back(w[0], w[1]);
        return;
    }
    engine::FieldRef f = s.field(w[0]);
    // Stays null for plain values, which assign reads from the text alone. For reference fields
    // the name must resolve, with the word "null" as the one accepted exception.
    engine::GameObject* object = nullptr;
    if (f.kind() == FieldKind::object || f.kind() == FieldKind::component) {
        object = s.resolve(w[1]);
        if (!object && w[1] != "null") throw ScenarioError("no object '" + w[1] + "'");
    }
    // assign reports trouble as text, and an empty text means the value was taken.
    std::string error = f.assign(w[1], object);
    if (!error.empty()) throw ScenarioError(w[0] + ": " + error);
}

void boot(Session& s, const Words& w) {
    need_words(w, 0, "boot");
    engine::Engine& e = s.engine();
    // Both build positions are checked up front, so a project without them fails at once instead
    // of running the wait below to its limit.
    if (!e.scenes().by_index(0) || !e.scenes().by_index(1))
        throw ScenarioError("not available: boot");
    e.load_scene(0);
    // The scene at position 0 is expected to lead on to position 1 by itself. Waiting for the
    // pending load to clear as well keeps the next command from running in the middle of a scene
    // change.
    s.run_until([&] { return e.active_scene().build_index() == 1 && !e.load_pending(); }, 600,
                "reaching the scene at build position 1");
    // The new scene's starts run in the frame after its load, so one more frame is needed before a
    // file can use its objects.
    s.frames(1);
}

void load(Session& s, const Words& w) {
    need_words(w, 1, "load <scene> | load #<n>");
    engine::Engine& e = s.engine();
    // "#3" loads build position 3, and other text is a scene name. The length test makes a lone
    // "#" count as a name instead of giving int_arg an empty number.
    bool ok = w[0].size() > 1 && w[0][0] == '#' ? e.load_scene(int_arg(w[0].substr(1)))
                                                : e.load_scene(w[0]);
    if (!ok) throw ScenarioError("no scene '" + w[0] + "'");
    s.frames(kLoadFrames);
}

void frames(Session& s, const Words& w) {
    need_words(w, 1, "frames <n>");
    int n = int_arg(w[0]);
    if (n < 0) throw ScenarioError("frames needs a count of 0 or more");
    s.frames(n);
}

void wait(Session& s, const Words& w) {
    need_words(w, 1, "wait <seconds>");
    double seconds = number_arg(w[0]);
    if (seconds < 0) throw ScenarioError("wait needs 0 seconds or more");
    // Checked in seconds before the conversion, so the frame count below stays within the
    // session's limit.
    if (seconds > double(Session::kMaxFrames) / 60)
        throw ScenarioError("wait of " + w[0] + " s is longer than a file may run (an hour)");
    // Rounds to the nearest frame at 60 per second: 0.5 s gives 30 frames, 0.01 s gives 1, and
    // 0.005 s gives none.
    s.frames(std::llround(seconds * 60.0));
}

void call(Session& s, const Words& w) {
    if (w.empty() || w.size() > 2) throw ScenarioError("usage: call <Class>.<command> [<arg>]");
    std::size_t dot = w[0].find('.');
    if (dot == std::string::npos) throw ScenarioError("'" + w[0] + "' is not Class.command");
    std::string cls = w[0].substr(0, dot), name = w[0].substr(dot + 1);
    // The class and command are looked up before the live instance, so a misspelt name is reported
    // as such even when no object of the class exists.
    const engine::ClassInfo* info = engine::Registry::instance().find(cls);
    if (!info) throw ScenarioError("no class named '" + cls + "'");
    const engine::CommandInfo* command = info->find_command(name);
    if (!command) throw ScenarioError(cls + " has no command '" + name + "'");
    engine::Component* instance = s.live_instance(cls);
    if (!instance) throw ScenarioError("no live instance of " + cls);
    engine::CommandArg arg;
    // Without a second word the kind is none whatever the command declares. invoke_command then
    // receives the call as it stands, and any error text it returns becomes a ScenarioError.
    arg.kind = w.size() == 2 ? command->arg : engine::ArgKind::none;
    if (w.size() == 2) {
        switch (command->arg) {
            case engine::ArgKind::none:
                throw ScenarioError(w[0] + " takes no argument");
            case engine::ArgKind::integer:
                arg.integer = int_arg(w[1]);
                break;
            case engine::ArgKind::real:
                arg.real = number_arg(w[1]);
                break;
            case engine::ArgKind::string:
                arg.string = w[1];
                break;
            case engine::ArgKind::object:
                arg.object = &s.object(w[1]);
                break;
        }
    }
    std::string error = engine::invoke_command(*instance, name, arg);
    if (!error.empty()) throw ScenarioError(error);
}

void app_focus(Session& s, const Words& w) {
    need_words(w, 1, "app background|foreground");
    if (w[0] == "background")
        s.engine().application_pause(true);
    else if (w[0] == "foreground")
        s.engine().application_pause(false);
    else
        throw ScenarioError("app background or foreground, not '" + w[0] + "'");
    // One frame runs after either change, so the next command sees the application with a frame
    // behind it. An unknown word throws before this.
    s.frames(1);
}

// ------------------------------------------------------------------ expectations

void expect_scene(Session& s, const Words& w) {
    need_words(w, 1, "expect scene <name>");
    const std::string& found = s.engine().active_scene().name();
    if (found != w[0])
        expectation_failed("scene " + w[0], "scene " + (found.empty() ? "(none)" : found));
}

void expect_active(Session& s, const Words& w, bool active) {
    need_words(w, 1, active ? "expect active <object>" : "expect inactive <object>");
    engine::GameObject& o = s.object(w[0]);
    // Looks at the object's own flag and not at its parents, so an object switched on under an
    // inactive parent still counts as active.
    if (o.active_self() != active)
        expectation_failed(w[0] + (active ? " active" : " inactive"),
                           o.active_self() ? "active" : "inactive");
}

void expect_gone(Session& s, const Words& w) {
    need_words(w, 1, "expect gone <object>");
    // resolve is used because it can answer null for a missing object, which is the passing case
    // here. On failure the path shows which object was found.
    if (engine::GameObject* o = s.resolve(w[0])) expectation_failed(w[0] + " gone", o->path());
}

void expect_value(Session& s, const Words& w) {
    need_words(w, 2, "expect value <Class>.<field> <value>");
    engine::FieldRef f = s.field(w[0]);
    // Taken before the switch because it serves twice: as the compared value of a string field and
    // as the found value in the failure message.
    std::string found = f.to_text();
    bool holds = false;
    switch (f.kind()) {
        case FieldKind::number:
            // The tolerance absorbs float rounding: a field holding 0.1f, about 0.1000000015,
            // matches 0.1, while 0.1002 does not.
            holds = std::abs(f.number() - number_arg(w[1])) <= 0.0001;
            break;
        case FieldKind::boolean:
            holds = f.boolean() == bool_arg(w[1]);
            break;
        case FieldKind::string:
            holds = found == w[1];
            break;
        case FieldKind::object:
        case FieldKind::component:
            // References are compared by identity, so another object with an equal name does not
            // match.
            holds = w[1] == "null" ? f.object() == nullptr : f.object() == s.resolve(w[1]);
            break;
        case FieldKind::array:
        case FieldKind::record:
            throw ScenarioError(w[0] + " is an array or record; name an element or a field");
    }
    if (!holds) expectation_failed(w[0] + " " + w[1], found);
}

void expect_store(Session& s, const Words& w) {
    need_words(w, 2, "expect store <key> <value>|absent");
    const engine::Store::Value* v = s.engine().store().find(w[0]);
    // "absent" is a reserved word tested before the stored type, so it cannot be used to expect a
    // string with that text.
    if (w[1] == "absent") {
        if (v) expectation_failed(w[0] + " absent", "it present");
        return;
    }
    // The lines below dereference v, so they rely on expectation_failed not returning.
    if (!v) expectation_failed(w[0] + " " + w[1], "it absent");
    // The stored type decides how the expected word is parsed, so a string entry is compared as
    // text even when it looks like a number.
    if (auto* i = std::get_if<std::int32_t>(v)) {
        if (*i != int_arg(w[1])) expectation_failed(w[0] + " " + w[1], std::to_string(*i));
    } else if (auto* f = std::get_if<float>(v)) {
        if (std::abs(double(*f) - number_arg(w[1])) > 0.0001)
            expectation_failed(w[0] + " " + w[1], format_number(*f));
    } else {
        const std::string& str = std::get<std::string>(*v);
        if (str != w[1]) expectation_failed(w[0] + " \"" + w[1] + "\"", "\"" + str + "\"");
    }
}

void expect_selection(const Words& w, const char* what, int value) {
    need_words(w, 1, std::string("expect ") + what + " <n>");
    if (value != int_arg(w[0]))
        expectation_failed(std::string(what) + " " + w[0], std::to_string(value));
}

void expect_timescale(Session& s, const Words& w) {
    need_words(w, 1, "expect timescale <x>");
    float found = s.engine().time().time_scale();
    if (std::abs(found - number_arg(w[0])) > 0.0001)
        expectation_failed("timescale " + w[0], format_number(found));
}

void expect_log(Session& s, const Words& w, bool present) {
    need_words(w, 1, present ? "expect log \"<text>\"" : "expect no-log \"<text>\"");
    const engine::Log& log = engine::Log::instance();
    // The search starts at the session's cursor, so lines before it are out of reach for both
    // forms.
    std::size_t at = log.find(w[0], s.log_cursor);
    if (present) {
        if (at == engine::Log::npos) expectation_failed("a log line with \"" + w[0] + "\"", "none");
        // Moving past the match makes successive expectations follow the log's order, and one line
        // cannot satisfy two of them: a match at index 4 continues from 5. The no-log form leaves
        // the cursor where it was.
        s.log_cursor = at + 1;
    } else if (at != engine::Log::npos) {
        expectation_failed("no log line with \"" + w[0] + "\"", "\"" + log.lines()[at].text + "\"");
    }
}

void expect_tagged(Session& s, const Words& w) {
    need_words(w, 2, "expect tagged <tag> <n>");
    std::size_t found = s.engine().find_with_tag(w[0]).size();
    if (found != std::size_t(int_arg(w[1])))
        expectation_failed(w[1] + " active objects tagged " + w[0], std::to_string(found));
}

// Components with an enabled flag are behaviours (cameras, animators, colliders, ...).
void expect_enabled(Session& s, const Words& w) {
    need_words(w, 3, "expect enabled <object> <Component> true|false");
    engine::GameObject& o = s.object(w[0]);
    bool want = bool_arg(w[2]);
    for (const auto& c : o.components()) {
        const engine::ClassInfo* info = engine::Registry::instance().of(*c);
        // Skips dead components, those of unregistered classes and those that do not answer to the
        // name. The first one left decides the result, and later matches on the same object are
        // not examined.
        if (!c->alive() || !info || !info->answers_to(w[1])) continue;
        auto* b = dynamic_cast<engine::Behaviour*>(c.get());
        if (!b) throw ScenarioError(w[1] + " has no enabled flag");
        if (b->enabled() != want)
            expectation_failed(w[1] + " on " + w[0] + " enabled " + w[2],
                               b->enabled() ? "enabled" : "disabled");
        return;
    }
    throw ScenarioError(w[0] + " has no " + w[1]);
}

// The lambdas adapt handlers whose signatures differ from the common one. Those for level and bus
// read the selection when the expectation runs, not when it is registered.
void add_core_commands() {
    add_command("device", set_device);
    add_command("clock", set_clock);
    add_command("seed", set_seed);
    add_command("store", store_command);
    add_command("select", select);
    add_command("set", set_field);
    add_command("restart", [](Session& s, const Words& w) {
        need_words(w, 0, "restart");
        s.restart();
    });
    add_command("boot", boot);
    add_command("load", load);
    add_command("frames", frames);
    add_command("wait", wait);
    add_command("call", call);
    add_command("app", app_focus);

    add_expectation("scene", expect_scene);
    add_expectation("active", [](Session& s, const Words& w) { expect_active(s, w, true); });
    add_expectation("inactive", [](Session& s, const Words& w) { expect_active(s, w, false); });
    add_expectation("gone", expect_gone);
    add_expectation("tagged", expect_tagged);
    add_expectation("enabled", expect_enabled);
    add_expectation("value", expect_value);
    add_expectation("store", expect_store);
    add_expectation("level", [](Session&, const Words& w) {
        expect_selection(w, "level", game::PlaySelection::LevelNO);
    });
    add_expectation("bus", [](Session&, const Words& w) {
        expect_selection(w, "bus", game::PlaySelection::_index);
    });
    add_expectation("timescale", expect_timescale);
    add_expectation("log", [](Session& s, const Words& w) { expect_log(s, w, true); });
    add_expectation("no-log", [](Session& s, const Words& w) { expect_log(s, w, false); });
}

// This object hands the function over during static initialisation. Nothing else refers to
// add_core_commands, so without it none of these commands would be known.
const CommandRegistration core_commands_registration(add_core_commands);

}  // namespace

}  // namespace app
