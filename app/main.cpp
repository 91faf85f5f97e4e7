// busgame: plays the game (window or headless) or runs scenario files; see usage() in cli.cpp.
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <thread>

#include "app/autoplay/autoplay.h"
#include "app/cli.h"
#include "app/scenario/runner.h"
#include "app/scenes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "kit/device/device_services.h"

namespace {

volatile std::sig_atomic_t quit_requested = 0;

void on_signal(int) {
    quit_requested = 1;
}

int machine_ram_mb() {
    long pages = sysconf(_SC_PHYS_PAGES), page_size = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && page_size > 0 ? int((pages / 1024) * page_size / 1024) : 4096;
}

engine::Device device_from(const app::Options& o, engine::Device device) {
    if (o.ram_mb) device.ram_mb = *o.ram_mb;
    if (o.network) device.network = *o.network;
    if (o.mobile) device.mobile = *o.mobile;
    return device;
}

// The autopilot's run, headless on the virtual clock, in a data folder of its own unless one is
// given (it never plays on the player's saves).
int autoplay(const app::Options& o) {
    std::filesystem::path data_dir =
        o.data_dir ? *o.data_dir
                   : std::filesystem::temp_directory_path() /
                         ("busgame-autoplay-" + std::to_string(::getpid()));
    bool temporary = !o.data_dir;
    int result = 0;
    {
        engine::EngineConfig config;
        config.store_file = data_dir / "store.db";
        config.device = device_from(o, {4096, engine::Network::lan, false});
        config.seed = o.seed.value_or(1);
        config.wall_clock = o.clock.value_or(engine::DateTime{2026, 1, 5, 12, 0, 0});
        engine::Engine e(std::move(config));
        app::register_scenes(e.scenes());
        std::vector<int> levels = o.levels;
        if (levels.empty())
            for (int n = 1; n <= 10; ++n) levels.push_back(n);
        auto rows = app::autoplay_career(e, levels, [&] {
            e.frame();
            return !quit_requested;
        });
        app::print_autoplay_table(rows, std::cout);
        result = app::autoplay_passed(rows) ? 0 : 1;
        e.application_quit();
    }
    engine::reset_statics();
    if (temporary) std::filesystem::remove_all(data_dir);
    return result;
}

int play(const app::Options& o) {
    engine::Log::instance().set_echo(true);
    std::filesystem::path data_dir = o.data_dir ? *o.data_dir : app::default_data_dir();
    if (!o.headless)
        engine::log_warning("busgame: this build has no window backend yet; running headless");

    auto clock = std::make_unique<engine::RealClock>();
    engine::RealClock& real = *clock;
    engine::EngineConfig config;
    config.clock = std::move(clock);
    config.store_file = data_dir / "store.db";
    config.device = device_from(o, {machine_ram_mb(), engine::Network::lan, false});
    config.seed = o.seed.value_or(1);
    config.wall_clock = o.clock.value_or(engine::system_local_now());
    engine::Engine e(std::move(config));
    app::register_scenes(e.scenes());
    engine::log_info("busgame: saves in " + e.store().file().string());
    if (!e.load_scene(0)) {
        std::cerr << "busgame: this build has no start-up scene (build position 0) to play\n";
        return 1;
    }

    // Addresses open in the system browser only when a person is in front of a window.
    kit::DeviceServices& device = e.system<kit::DeviceServices>();
    device.set_launch_browser(!o.headless);
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    for (long frame = 0;
         !quit_requested && !device.quit_requested() && (!o.frames || frame < *o.frames); ++frame) {
        std::int64_t begin = real.now_ticks();
        e.frame();
        int fps = e.time().target_frame_rate() > 0 ? e.time().target_frame_rate() : 60;
        std::int64_t end = begin + engine::kTicksPerSecond / fps;
        std::int64_t left = end - real.now_ticks();
        if (left > 0)
            std::this_thread::sleep_for(
                std::chrono::microseconds(left * 1000000 / engine::kTicksPerSecond));
    }
    e.application_quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::parse_command_line(args);
    if (!parsed.error.empty()) {
        std::cerr << "busgame: " << parsed.error << "\n";
        return 2;
    }
    const app::Options& o = parsed.options;
    if (o.help) {
        std::cout << app::usage();
        return 0;
    }
    if (!o.scenarios.empty()) {
        app::RunnerOptions runner;
        runner.settings.device = device_from(o, {});
        if (o.seed) runner.settings.seed = *o.seed;
        if (o.clock) runner.settings.clock = *o.clock;
        runner.data_dir = o.data_dir;
        return app::run_scenarios(o.scenarios, runner, std::cout);
    }
    if (o.autoplay) return autoplay(o);
    return play(o);
}
