// busgame: plays the game (window or headless) or runs scenario files; see usage() in cli.cpp.
#include <filesystem>
#include <iostream>

#include "app/cli.h"
#include "app/play.h"
#include "app/replay/recorder.h"
#include "app/scenario/runner.h"
#include "game/common/content_dir.h"

// The first mode that matches decides the run: help, scenarios, replay, headless autopilot, then
// play(), so given both scenarios and a replay, only the scenarios run.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::parse_command_line(args);
    if (!parsed.error.empty()) {
        std::cerr << "busgame: " << parsed.error << "\n";
        return 2;
    }
    const app::Options& o = parsed.options;
    // Answered before the content folder check, so usage prints even where no content is
    // installed.
    if (o.help) {
        std::cout << app::usage();
        return 0;
    }
    if (o.content_dir) game::set_content_dir(*o.content_dir);
    // With the error_code overload, a path that cannot be examined counts as no directory instead
    // of throwing.
    if (std::error_code error; !std::filesystem::is_directory(game::content_dir(), error)) {
        std::cerr << "busgame: no content folder at " << game::content_dir().string()
                  << "; name it with --content-dir DIR\n";
        return 2;
    }
    if (!o.scenarios.empty()) {
        app::RunnerOptions runner;
        runner.settings.device = app::device_from(o, {});
        // Seed and clock are copied only when given; otherwise the runner settings keep their own
        // defaults.
        if (o.seed) runner.settings.seed = *o.seed;
        if (o.clock) runner.settings.clock = *o.clock;
        runner.settings.ad_service = o.ad_service;
        runner.settings.presets = o.presets;
        runner.data_dir = o.data_dir;
        return app::run_scenarios(o.scenarios, runner, std::cout);
    }
    if (o.replay) return app::replay_recording(*o.replay, std::cout, std::cerr);
    // Autoplay without --headless falls through to play(), which runs the autopilot in a window.
    if (o.autoplay && o.headless) return app::autoplay_headless(o);
    return app::play(o);
}
