// One scenario file's run: the engine it drives (virtual clock, its own data folder), the device
// settings it has set, and the lookups every command shares (objects, live class instances,
// fields). `restart` ends the engine as a quit does and starts a new one on the same data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace app {

// Thrown by a command or expectation that fails; the message is printed after "FILE:LINE: ".
class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SessionSettings {
    engine::Device device;
    std::uint32_t seed = 1;
    engine::DateTime clock{2026, 1, 5, 12, 0, 0};
    // The advertising service's settings given so far, each as its words with "ads" or
    // "consent" first, and field presets of the ad components ("Class.field", value); both are
    // given again to every engine of the session (ads_commands.cpp).
    std::vector<std::vector<std::string>> ad_service;
    std::vector<std::pair<std::string, std::string>> presets;
};

class Session {
public:
    Session(std::filesystem::path data_dir, SessionSettings settings);
    ~Session();

    engine::Engine& engine() { return *engine_; }
    const std::filesystem::path& data_dir() const { return data_dir_; }
    SessionSettings& settings() { return settings_; }
    void restart();

    // Object arguments: "Class.field[i].sub", a path from a root ("Canvas/mainP"), either
    // followed by "/#k" (child number k). nullptr when it does not resolve, with the reason in
    // `why` when given.
    engine::GameObject* resolve(std::string_view text, std::string* why = nullptr);
    // As resolve(), but a miss fails the command.
    engine::GameObject& object(std::string_view text);
    // The live instance of a registered class: the first enabled one on an active object, in
    // the active scene first, then among the persistent objects.
    engine::Component* live_instance(std::string_view class_name);
    // "Class.field..." of the live instance; a miss fails the command.
    engine::FieldRef field(std::string_view text);

    // A file runs at most this many frames (an hour of play); more fails the command.
    static constexpr long long kMaxFrames = 60LL * 60 * 60;
    void frames(long long count);
    // Runs frames until `done` holds, at most `max_frames`; fails the command otherwise.
    void run_until(const std::function<bool()>& done, int max_frames, std::string_view what);

    // First log line not yet matched by `expect log`.
    std::size_t log_cursor = 0;
    // First analytics event of the current engine not yet matched by `expect event`.
    std::size_t event_cursor = 0;
    // What a command file keeps between its commands for the current engine (the autopilot of
    // the level on screen), by the file's own key; emptied at restart.
    std::map<std::string, std::shared_ptr<void>, std::less<>> slots;

private:
    void start_engine();

    std::filesystem::path data_dir_;
    SessionSettings settings_;
    std::unique_ptr<engine::Engine> engine_;
    long long frames_run_ = 0;
};

// Commands: "press" is add_command("press", ...); "expect text" is add_expectation("text", ...).
// The handler receives the words after the command's name.
using CommandHandler = std::function<void(Session&, const std::vector<std::string>&)>;
void add_command(std::string name, CommandHandler handler);
void add_expectation(std::string name, CommandHandler handler);
// Runs after each engine of a session is made (the first and every restart), before any command.
void add_session_hook(std::function<void(Session&)> hook);
const CommandHandler* find_command(std::string_view name);
const CommandHandler* find_expectation(std::string_view name);
void run_session_hooks(Session& session);

// Registers commands from a file's static initialiser.
struct CommandRegistration {
    explicit CommandRegistration(void (*add)()) { add(); }
};

// Argument helpers shared by the command files; each fails the command with a clear message.
void need_words(const std::vector<std::string>& words, std::size_t count, std::string_view usage);
double number_arg(const std::string& word);  // finite only
int int_arg(const std::string& word);
bool bool_arg(const std::string& word);  // true/false
std::string format_number(double value);
// "expected <want>, found <found>"
[[noreturn]] void expectation_failed(std::string_view want, std::string_view found);

}  // namespace app
