/*
 * Takes scenario files one by one from text to a verdict. For each, run_file loads the script,
 * makes a data folder, opens a Session on it and hands the lines in order to run_line, which looks
 * up the registered handler. Handlers report failure by throwing; run_file turns that into text,
 * and an empty text means the file passed. The development log is shared by the whole process, so
 * it is cleared before each session and read back only when a line fails.
 */
#include "app/scenario/runner.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "app/scenario/script.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"

namespace app {

namespace {

// Every command of the scenario language. One whose subsystem is not in this build fails the
// file with "not available: <command>"; a word outside this list is a typo.
constexpr std::array kLanguage = {
    "device", "clock", "seed",    "store",  "select", "ads",   "consent", "set",  "restart",
    "boot",   "load",  "frames",  "wait",   "call",   "press", "slide",   "type", "drag",
    "enter",  "leave", "collide", "walker", "ad",     "app",   "expect"};
// Consulted only after find_expectation has found nothing, so a name here enables nothing: it only
// makes the failure say "not available" instead of "unknown".
constexpr std::array kExpectations = {
    "scene",        "active",     "inactive",  "gone",    "tagged",    "enabled", "text",
    "interactable", "fill",       "slider",    "store",   "value",     "level",   "bus",
    "timescale",    "event",      "no-event",  "log",     "no-log",    "anim",    "playing",
    "silent",       "volume",     "master",    "drag",    "kinematic", "pose",    "engine",
    "torque",       "topspeed",   "controls",  "chase",   "sky",       "fog",     "fogdensity",
    "ambient",      "lightcolor", "framerate", "quality", "ad",        "banner",  "url",
    "share",        "texture"};

// The size is a template parameter because the two lists differ in length. Comparing with a
// string_view compares the characters, not the pointers.
template <std::size_t N>
bool listed(const std::array<const char*, N>& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Needs at least one word, which parse_script ensures by dropping empty lines. Handlers get only
// what follows their own name: for `expect fog on` the handler of `fog` sees the single word "on".
// A registered handler is used whether or not the lists name it.
void run_line(Session& session, const ScriptLine& line) {
    const std::string& command = line.words[0];
    std::vector<std::string> args(line.words.begin() + 1, line.words.end());
    if (command == "expect") {
        if (args.empty()) throw ScenarioError("usage: expect <what> ...");
        std::string what = args[0];
        args.erase(args.begin());
        if (const CommandHandler* h = find_expectation(what)) return (*h)(session, args);
        if (listed(kExpectations, what)) throw ScenarioError("not available: expect " + what);
        throw ScenarioError("unknown expectation 'expect " + what + "'");
    }
    if (const CommandHandler* h = find_command(command)) return (*h)(session, args);
    if (listed(kLanguage, command)) throw ScenarioError("not available: " + command);
    throw ScenarioError("unknown command '" + command + "'");
}

// The error and warning lines a failing file wrote to the development log, one per line after
// the failure, the last kShown of them.
std::string log_trail() {
    constexpr std::size_t kShown = 20;
    std::vector<const engine::LogLine*> lines;
    for (const engine::LogLine& line : engine::Log::instance().lines())
        if (line.level != engine::LogLevel::info) lines.push_back(&line);
    std::string out;
    // The comparison comes first because the sizes are unsigned and would wrap below zero. With 25
    // lines `first` is 5: the note counts 5 left out and the last 20 are printed.
    std::size_t first = lines.size() > kShown ? lines.size() - kShown : 0;
    if (first > 0) out += "\n  (" + std::to_string(first) + " earlier log lines left out)";
    for (std::size_t i = first; i < lines.size(); ++i)
        out += std::string("\n  ") +
               (lines[i]->level == engine::LogLevel::error ? "error: " : "warning: ") +
               lines[i]->text;
    return out;
}

// Under a given data folder the third file, shop.txt, gets "3-shop"; the position keeps files with
// the same stem apart. The folder is cleared first so that data from an earlier run does not leak
// into this one.
std::filesystem::path make_data_dir(const RunnerOptions& options, std::size_t index,
                                    const std::filesystem::path& file) {
    if (options.data_dir) {
        auto dir = *options.data_dir / (std::to_string(index + 1) + "-" + file.stem().string());
        std::error_code error;
        std::filesystem::remove_all(dir, error);
        std::filesystem::create_directories(dir, error);
        if (error)
            throw std::runtime_error("cannot make the data folder " + dir.string() + ": " +
                                     error.message());
        return dir;
    }
    // mkdtemp replaces the X's in place and creates the folder, so `pattern` must be writable and
    // afterwards holds the real path.
    std::string pattern = (engine::temp_folder() / "busgame-scenario-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder");
    return pattern;
}

// Returns the failure message, empty when the file passed.
std::string run_file(const std::filesystem::path& file, const RunnerOptions& options,
                     std::size_t index) {
    Script script = load_script(file);
    // The caller prints the path, a colon and this text. With a line number that gives "file:12:
    // message"; without one, the leading space gives "file: message".
    if (!script.error.empty())
        return script.error_line ? std::to_string(script.error_line) + ": " + script.error
                                 : " " + script.error;
    std::filesystem::path dir;
    try {
        dir = make_data_dir(options, index, file);
    } catch (const std::exception& e) {
        return std::string(" ") + e.what();
    }
    std::string failure;
    {
        // Cleared before the Session is built, so that warnings from its start-up can still appear
        // in the trail.
        engine::Log::instance().clear();
        Session session(dir, options.settings);
        for (const ScriptLine& line : script.lines) {
            try {
                run_line(session, line);
            } catch (const ScenarioError& e) {
                failure = std::to_string(line.number) + ": " + e.what();
            } catch (const std::exception& e) {
                // Anything other than a ScenarioError is marked as internal, to set it apart from
                // a scenario that simply did not hold.
                failure = std::to_string(line.number) + ": internal error: " + e.what();
            }
            if (!failure.empty()) {
                // Taken while the session still exists, so lines logged during its shutdown are
                // not part of the trail.
                failure += log_trail();
                break;
            }
        }
    }
    // The block above has ended, so the Session is destroyed before its folder goes. Folders under
    // a given data_dir are kept, and a failed removal does not turn a pass into a failure.
    std::error_code ignored;
    if (!options.data_dir) std::filesystem::remove_all(dir, ignored);
    return failure;
}

}  // namespace

// A failing file does not stop the ones after it. An empty list prints "0 passed, 0 failed" and
// returns 0.
int run_scenarios(const std::vector<std::filesystem::path>& files, const RunnerOptions& options,
                  std::ostream& out) {
    int passed = 0, failed = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string failure = run_file(files[i], options, i);
        if (failure.empty()) {
            ++passed;
        } else {
            ++failed;
            out << files[i].string() << ":" << failure << "\n";
        }
    }
    out << passed << " passed, " << failed << " failed\n";
    return failed ? 1 : 0;
}

}  // namespace app
