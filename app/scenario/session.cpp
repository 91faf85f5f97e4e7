/*
 * Holds the tables of commands and expectations, and the Session their handlers work on. The
 * lookups here turn the words of a script into live engine objects and fields, while frames and
 * run_until advance the engine under one shared frame budget. The constructor and restart both go
 * through start_engine, which builds the engine, registers the scenes and runs the hooks. Statics
 * are reset before the first engine is built and again after each one is destroyed, so a new
 * engine does not start from the old one's statics.
 */
#include "app/scenario/session.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "app/scenes.h"
#include "engine/core/statics.h"

namespace app {

namespace {

// The transparent std::less<> lets find take a string_view without building a std::string. Map
// nodes do not move, so pointers from find_command stay valid while more commands are added.
struct CommandTables {
    std::map<std::string, CommandHandler, std::less<>> commands;
    std::map<std::string, CommandHandler, std::less<>> expectations;
    std::vector<std::function<void(Session&)>> hooks;
};

// Built on the first call because CommandRegistration objects add to it from static initialisers,
// whose order between source files is not fixed.
CommandTables& tables() {
    static CommandTables t;
    return t;
}

}  // namespace

void add_command(std::string name, CommandHandler handler) {
    tables().commands[std::move(name)] = std::move(handler);
}

void add_expectation(std::string name, CommandHandler handler) {
    tables().expectations[std::move(name)] = std::move(handler);
}

void add_session_hook(std::function<void(Session&)> hook) {
    tables().hooks.push_back(std::move(hook));
}

const CommandHandler* find_command(std::string_view name) {
    auto it = tables().commands.find(name);
    return it == tables().commands.end() ? nullptr : &it->second;
}

const CommandHandler* find_expectation(std::string_view name) {
    auto it = tables().expectations.find(name);
    return it == tables().expectations.end() ? nullptr : &it->second;
}

void run_session_hooks(Session& session) {
    for (auto& hook : tables().hooks) hook(session);
}

Session::Session(std::filesystem::path data_dir, SessionSettings settings)
    : data_dir_(std::move(data_dir)), settings_(settings) {
    engine::reset_statics();
    start_engine();
}

Session::~Session() {
    // Destroyed by hand because members go only after the destructor's body, which would put the
    // reset of the statics before the end of the engine.
    engine_.reset();
    engine::reset_statics();
}

void Session::start_engine() {
    engine::EngineConfig config;
    config.store_file = data_dir_ / "store.db";
    config.device = settings_.device;
    config.seed = settings_.seed;
    config.wall_clock = settings_.clock;
    engine_ = std::make_unique<engine::Engine>(std::move(config));
    register_scenes(engine_->scenes());
    run_session_hooks(*this);
}

// The clock and device have to be read while the old engine still exists. The seed and store file
// stay the same, and frames_run_ is kept, so a restart does not refill the frame budget.
void Session::restart() {
    engine_->application_quit();
    // The wall clock goes on from where it was; the device stays as the file set it.
    settings_.clock = engine_->now();
    settings_.device = engine_->device();
    slots.clear();
    engine_.reset();
    engine::reset_statics();
    start_engine();
}

engine::Component* Session::live_instance(std::string_view class_name) {
    engine::Component* found = nullptr;
    engine_->for_each_object([&](engine::GameObject& o) {
        // A return leaves only this object's visit and the walk goes on, so found has to keep
        // later objects from replacing the first match.
        if (found || !o.active_in_hierarchy()) return;
        for (const auto& c : o.components()) {
            if (!c->alive()) continue;
            const engine::ClassInfo* info = engine::Registry::instance().of(*c);
            if (!info || !info->answers_to(class_name)) continue;
            auto* b = dynamic_cast<engine::Behaviour*>(c.get());
            if (b && !b->enabled()) continue;
            found = c.get();
            return;
        }
    });
    return found;
}

engine::FieldRef Session::field(std::string_view text) {
    std::size_t dot = text.find('.');
    if (dot == std::string_view::npos)
        throw ScenarioError("'" + std::string(text) + "' is not Class.field");
    std::string_view cls = text.substr(0, dot);
    if (!engine::Registry::instance().find(cls))
        throw ScenarioError("no class named '" + std::string(cls) + "'");
    engine::Component* instance = live_instance(cls);
    if (!instance) throw ScenarioError("no live instance of " + std::string(cls));
    std::string error;
    engine::FieldRef f = engine::resolve_field(*instance, text.substr(dot + 1), error);
    if (!f) throw ScenarioError(error);
    return f;
}

namespace {

// Why a path from a root does not resolve: the first of its names that is missing.
std::string path_miss(engine::Engine& e, std::string_view path) {
    std::size_t slash = 0;
    std::string_view found;
    while ((slash = path.find('/', slash)) != std::string_view::npos) {
        if (!e.find_path(path.substr(0, slash))) break;
        found = path.substr(0, slash);
        ++slash;
    }
    if (found.empty())
        return "no root object '" + std::string(path.substr(0, path.find('/'))) + "' in the scene";
    std::string_view rest = path.substr(found.size() + 1);
    return "'" + std::string(found) + "' has no child '" +
           std::string(rest.substr(0, rest.find('/'))) + "'";
}

}  // namespace

// Works in three steps: cut off the child numbers, find the base object by class field or by path,
// then walk down the children. Canvas/#2/#0 gives the base Canvas and the children 2 and 0,
// counted from zero.
engine::GameObject* Session::resolve(std::string_view text, std::string* why) {
    auto miss = [&](std::string reason) -> engine::GameObject* {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    std::string_view base = text;
    std::vector<std::size_t> children;
    std::size_t hash = text.find("/#");
    if (hash != std::string_view::npos) {
        base = text.substr(0, hash);
        std::string_view rest = text.substr(hash);
        while (!rest.empty()) {
            if (rest.substr(0, 2) != "/#") return miss("a child number comes after each /#");
            rest = rest.substr(2);
            std::size_t end = rest.find('/');
            std::string_view digits = rest.substr(0, end);
            std::size_t k = 0;
            // Parsing into an unsigned type refuses a minus sign and an empty string; the end
            // check refuses trailing characters, as in 2x.
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
            if (ec != std::errc() || p != digits.data() + digits.size())
                return miss("'#" + std::string(digits) + "' is not a child number");
            children.push_back(k);
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
        }
    }
    engine::GameObject* object = nullptr;
    std::size_t dot = base.find('.');
    std::size_t slash = base.find('/');
    // The dot must come before any slash and follow a registered class name. Otherwise the text is
    // taken as a path, so object names may contain dots.
    bool class_form = dot != std::string_view::npos &&
                      (slash == std::string_view::npos || dot < slash) &&
                      engine::Registry::instance().find(base.substr(0, dot));
    if (class_form) {
        std::string cls(base.substr(0, dot));
        engine::Component* instance = live_instance(cls);
        if (!instance) return miss("no live instance of " + cls);
        std::string error;
        engine::FieldRef f = engine::resolve_field(*instance, base.substr(dot + 1), error);
        if (!f) return miss(error);
        if (f.kind() != engine::FieldKind::object && f.kind() != engine::FieldKind::component)
            return miss(std::string(base) + " is not an object or component field");
        object = f.object();
        if (!object) return miss(std::string(base) + " is empty");
    } else {
        object = engine_->find_path(base);
        if (!object) return miss(path_miss(*engine_, base));
    }
    for (std::size_t k : children) {
        if (!object->alive()) break;
        std::size_t count = object->transform().child_count();
        if (k >= count)
            return miss(object->path() + " has " + std::to_string(count) + " children, no #" +
                        std::to_string(k));
        object = &object->transform().child(k).game_object();
    }
    if (!object->alive()) return miss(object->path() + " was destroyed");
    return object;
}

engine::GameObject& Session::object(std::string_view text) {
    std::string why;
    engine::GameObject* o = resolve(text, &why);
    if (!o) throw ScenarioError("no object '" + std::string(text) + "': " + why);
    return *o;
}

void Session::frames(long long count) {
    // Subtracting from the limit avoids overflow in a sum with a huge count. A request over the
    // budget runs no frames at all, and the bound of 216000 fits the int cast below.
    if (count > kMaxFrames - frames_run_)
        throw ScenarioError("the file would run more than " + std::to_string(kMaxFrames) +
                            " frames (an hour of play); split it into shorter files");
    frames_run_ += count;
    engine_->run_frames(int(count));
}

void Session::run_until(const std::function<bool()>& done, int max_frames, std::string_view what) {
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no frame and one met by the final frame still counts.
    for (int i = 0; i < max_frames; ++i) {
        if (done()) return;
        if (frames_run_ >= kMaxFrames)
            throw ScenarioError("the file ran " + std::to_string(kMaxFrames) +
                                " frames (an hour of play); split it into shorter files");
        ++frames_run_;
        engine_->frame();
    }
    if (!done())
        throw ScenarioError(std::string(what) + " did not happen within " +
                            std::to_string(max_frames) + " frames");
}

void need_words(const std::vector<std::string>& words, std::size_t count, std::string_view usage) {
    if (words.size() != count) throw ScenarioError("usage: " + std::string(usage));
}

double number_arg(const std::string& word) {
    double v = 0;
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || p != word.data() + word.size())
        throw ScenarioError("'" + word + "' is not a number");
    // from_chars accepts the words inf and nan, so they are turned away separately.
    if (!std::isfinite(v)) throw ScenarioError("'" + word + "' is not a finite number");
    return v;
}

int int_arg(const std::string& word) {
    int v = 0;
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // 3.5 stops the parse at the dot and a value too large for int sets ec; both fail here.
    if (ec != std::errc() || p != word.data() + word.size())
        throw ScenarioError("'" + word + "' is not a whole number");
    return v;
}

bool bool_arg(const std::string& word) {
    if (word == "true") return true;
    if (word == "false") return false;
    throw ScenarioError("'" + word + "' is not true or false");
}

std::string format_number(double value) {
    // Whole numbers print without an exponent: 1500000.0 gives 1500000, where %.6g would give
    // 1.5e+06. The limit keeps the cast within long long. Other values are rounded to six
    // significant digits, so 0.1 + 0.2 gives 0.3.
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", value);
    return buf;
}

void expectation_failed(std::string_view want, std::string_view found) {
    throw ScenarioError("expected " + std::string(want) + ", found " + std::string(found));
}

}  // namespace app
