// busgame: plays the game (window or headless) or runs scenario files; see usage() in cli.cpp.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/autoplay/autoplay.h"
#include "app/cli.h"
#include "app/key_bindings.h"
#include "app/replay/recorder.h"
#include "app/scenario/runner.h"
#include "app/scenes.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/file_io.h"
#ifdef __EMSCRIPTEN__
#include "app/web_probe.h"
#include "engine/platform/web_platform.h"
#else
#include "engine/audio/sdl_audio_backend.h"
#endif
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/platform/event_pump.h"
#include "engine/render/frame_report.h"
#include "engine/render/gl/gl_backend.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "game/ads/ad_presets.h"
#include "game/career/scene/city_build.h"
#include "game/career/scene/city_content.h"
#include "game/common/content_dir.h"
#include "game/core/play_selection.h"
#include "game/core/scene_names.h"
#include "kit/adservice/ad_service.h"
#include "kit/device/device_services.h"

namespace {

volatile std::sig_atomic_t quit_requested = 0;

void on_signal(int) {
    quit_requested = 1;
}

constexpr long kScreenshotFrames = 60;

// The advertising service's settings and the ad components' presets from the command line.
void apply_ad_options(engine::Engine& e, const app::Options& o) {
    kit::ads::AdService& ads = e.system<kit::ads::AdService>();
    for (const auto& words : o.ad_service) {
        std::vector<std::string> rest(words.begin() + 1, words.end());
        if (words[0] == "ads")
            kit::ads::apply_ads_setting(ads.settings(), rest);
        else
            kit::ads::apply_consent_setting(ads.settings().consent, rest);
    }
    if (o.consent_obtained) ads.consent().store_choice(true);
    for (const auto& [field, value] : o.presets) game::ad_field_presets->push_back({field, value});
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

std::vector<int> autoplay_levels(const app::Options& o) {
    std::vector<int> levels = o.levels;
    if (levels.empty())
        for (int n = 1; n <= 10; ++n) levels.push_back(n);
    return levels;
}

auto autoplay_mode(const app::Options& o) {
    return *o.autoplay == "offroad" ? &app::autoplay_offroad : &app::autoplay_career;
}

std::filesystem::path autoplay_data_dir(const app::Options& o) {
    return o.data_dir ? *o.data_dir
                      : engine::temp_folder() / ("busgame-autoplay-" + std::to_string(::getpid()));
}

// The random generator's seed for a launch: --seed, else one from the clock, so every launch
// draws anew (the lucky wheel's first spin among its draws). A screenshot keeps seed 1: the same
// command gives the same picture.
std::uint32_t launch_seed(const app::Options& o) {
    if (o.seed) return *o.seed;
    if (o.screenshot) return 1;
    const auto ticks = std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    return std::uint32_t(ticks ^ (ticks >> 32));
}

// The autopilot's run, headless on the virtual clock, in a data folder of its own unless one is
// given (it never plays on the player's saves).
int autoplay(const app::Options& o) {
    engine::Log::instance().set_echo(true);
    std::filesystem::path data_dir = autoplay_data_dir(o);
    bool temporary = !o.data_dir;
    int result = 0;
    {
        engine::EngineConfig config;
        config.store_file = data_dir / "store.db";
        config.device = device_from(o, {4096, engine::Network::lan, false});
        const std::uint32_t config_seed = o.seed.value_or(1);
        config.seed = config_seed;
        config.wall_clock = o.clock.value_or(engine::DateTime{2026, 1, 5, 12, 0, 0});
        engine::Engine e(std::move(config));
        app::register_scenes(e.scenes());
        std::vector<int> levels = autoplay_levels(o);
        engine::EventPump pump(e);
        app::bind_game_keys(pump);
        const bool offroad = *o.autoplay == "offroad";
        std::unique_ptr<app::Recorder> recorder;
        if (o.record) {
            engine::Recording header;
            header.seed = config_seed;
            header.clock = e.now();
            header.device = e.device();
            header.scene = offroad ? "OffRoad" : "Gameplay";
            header.stored.assign(e.store().values().begin(), e.store().values().end());
            header.level = levels.front() - 1;
            auto screen = e.system<engine::ui::UiSystem>().screen_size();
            header.screen_width = int(screen.x);
            header.screen_height = int(screen.y);
            recorder = std::make_unique<app::Recorder>(*o.record, std::move(header));
        }
        auto rows =
            autoplay_mode(o)(e, levels, [&](const std::vector<engine::PlatformEvent>& events) {
                pump.apply(events);
                e.frame();
                if (recorder) recorder->add_frame(engine::kTicksPerSecond / 60, events);
                return !quit_requested;
            });
        app::print_autoplay_table(rows, std::cout);
        result = app::autoplay_passed(rows) ? 0 : 1;
        e.application_quit();
        if (recorder && !recorder->finish(e, std::cerr)) result = 2;
    }
    engine::reset_statics();
    std::error_code ignored;
    if (temporary) std::filesystem::remove_all(data_dir, ignored);
    return result;
}

bool display_available() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

// Milliseconds since the kernel started this process.
double ms_since_process_start() {
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Field 22 is the start time; the stream starts at field 3.
    for (int i = 3; i < 22 && fields >> field;) ++i;
    unsigned long long start_ticks = 0;
    if (!(fields >> start_ticks)) return 0;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    double now_ms = double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
    return now_ms - double(start_ticks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double peak_memory_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Picks the start scene and the play selection; false (after one line) when it cannot.
bool load_start_scene(engine::Engine& e, const app::Options& o) {
    if (o.level) game::PlaySelection::LevelNO = *o.level;
    if (o.bus) game::PlaySelection::_index = *o.bus;
    if (o.scene) {
        if (e.load_scene(*o.scene)) return true;
        std::string names;
        for (const engine::SceneEntry& entry : e.scenes().entries())
            names += (names.empty() ? "" : ", ") + entry.names.front();
        std::cerr << "busgame: there is no scene '" << *o.scene << "' (scenes: " << names << ")\n";
        return false;
    }
    if (e.scenes().by_index(game::scenes::kStartup)) return e.load_scene(game::scenes::kStartup);
    // Until the front end is built, the game starts straight in the city level.
    engine::log_info(
        "busgame: this build has no start-up scene (build position 0) yet; starting "
        "the city level");
    return e.load_scene(std::string(game::scenes::Gameplay));
}

int play(const app::Options& o) {
    engine::Log::instance().set_echo(true);
    const bool window = !o.headless;
    if (o.screenshot && !window) {
        std::cerr << "busgame: --screenshot draws in a window; it cannot run --headless\n";
        return 1;
    }
    if (window && !display_available()) {
        std::cerr << "busgame: no display (neither DISPLAY nor WAYLAND_DISPLAY is set and no "
                     "SDL_VIDEODRIVER is chosen); run with --headless to play without a window\n";
        return 1;
    }
    std::unique_ptr<engine::Platform> platform;
    if (window) {
        platform = engine::make_window_platform();
        engine::WindowConfig config;
        config.width = o.window_width;
        config.height = o.window_height;
        config.fullscreen = o.fullscreen;
        config.vsync = !o.stats && !o.screenshot;
        std::string error;
        if (!platform->open_window(config, error)) {
            std::cerr << "busgame: " << error << "\n";
            return 1;
        }
    } else {
        platform = std::make_unique<engine::NullPlatform>();
    }

    // The autopilot never plays on the player's saves; its own folder goes when the run ends
    // (after the engine, declared below, has closed its files).
    std::filesystem::path data_dir = o.autoplay   ? autoplay_data_dir(o)
                                     : o.data_dir ? *o.data_dir
                                                  : app::default_data_dir();
    struct FolderRemoval {
        std::filesystem::path folder;
        ~FolderRemoval() {
            std::error_code ignored;
            if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
        }
    } autoplay_folder{o.autoplay && !o.data_dir ? data_dir : std::filesystem::path()};
    // A screenshot shows the same frame every time: fixed frames of 1/60 s.
    auto real_clock = std::make_unique<engine::RealClock>();
    engine::RealClock& real = *real_clock;
    engine::EngineConfig config;
    if (o.screenshot)
        config.clock = std::make_unique<engine::VirtualClock>();
    else
        config.clock = std::move(real_clock);
    // A recording keeps the length of every frame the engine ran.
    engine::RecordingClock* recording_clock = nullptr;
    if (o.record) {
        auto wrapped = std::make_unique<engine::RecordingClock>(std::move(config.clock));
        recording_clock = wrapped.get();
        config.clock = std::move(wrapped);
    }
    config.store_file = data_dir / "store.db";
    config.device = device_from(o, {machine_ram_mb(), engine::Network::lan, false});
    const std::uint32_t seed = launch_seed(o);
    config.seed = seed;
    config.wall_clock = o.clock.value_or(engine::system_local_now());
    engine::Engine e(std::move(config));
    app::register_scenes(e.scenes());
    apply_ad_options(e, o);
    // Sound follows the real clock; a screenshot's fixed frames would only hurry it.
#ifdef __EMSCRIPTEN__
    if (window && !o.screenshot) engine::use_web_audio(e.system<engine::AudioMixer>());
#else
    if (window && !o.screenshot) engine::use_sdl_audio(e.system<engine::AudioMixer>());
#endif
    engine::log_info("busgame: saves in " + e.store().file().string());
    engine::log_info("busgame: random seed " + std::to_string(seed));

    engine::Renderer& renderer = e.system<engine::Renderer>();
    if (window) {
        try {
            renderer.set_backend(std::make_unique<engine::gl::GlBackend>());
        } catch (const std::exception& error) {
            std::cerr << "busgame: " << error.what() << "\n";
            return 1;
        }
        engine::log_info("busgame: drawing with " + engine::gl::GlBackend::driver_name());
    }
    if (!o.autoplay && !load_start_scene(e, o)) return 1;

    // Addresses open in the system browser only when a person is in front of a window.
    kit::DeviceServices& device = e.system<kit::DeviceServices>();
    device.set_launch_browser(window && !o.screenshot);
    engine::EventPump pump(e);
    app::bind_game_keys(pump);
    std::unique_ptr<app::Recorder> recorder;
    engine::ui::Vec2 screen = e.system<engine::ui::UiSystem>().screen_size();
    if (window) screen = {float(platform->drawable_width()), float(platform->drawable_height())};
    if (o.record) {
        engine::Recording header;
        header.seed = seed;
        header.clock = e.now();
        header.device = e.device();
        header.scene = o.scene.value_or("-");
        header.stored.assign(e.store().values().begin(), e.store().values().end());
        header.level = game::PlaySelection::LevelNO;
        if (o.autoplay) {
            header.scene = *o.autoplay == "offroad" ? "OffRoad" : "Gameplay";
            header.level = autoplay_levels(o).front() - 1;
        }
        header.bus = game::PlaySelection::_index;
        header.screen_width = int(screen.x);
        header.screen_height = int(screen.y);
        recorder = std::make_unique<app::Recorder>(*o.record, std::move(header));
    }
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);

    const long frames = o.frames ? *o.frames : o.screenshot ? kScreenshotFrames : 0;
    const bool paced = !o.stats && !o.screenshot;
    engine::FrameReport report;
    std::vector<engine::PlatformEvent> events;
    engine::FramePixels last;
    std::int64_t previous = 0;
    long frame = 0;
    // One frame of the window: the platform's events and `extra` (the autopilot's) applied, the
    // frame run, drawn and paced. False when the player or a frame limit ends the run.
    auto one_frame = [&](const std::vector<engine::PlatformEvent>& extra) {
        if (quit_requested || device.quit_requested() || (frames && frame >= frames)) return false;
        std::int64_t begin = real.now_ticks();
        events.clear();
        platform->poll_events(events);
        events.insert(events.end(), extra.begin(), extra.end());
        // A new window size reaches the UI as an event, so a recording holds it too.
        if (window) {
            engine::ui::Vec2 now{float(platform->drawable_width()),
                                 float(platform->drawable_height())};
            if (now.x != screen.x || now.y != screen.y) {
                engine::PlatformEvent resized;
                resized.type = engine::PlatformEvent::Type::resized;
                resized.x = now.x;
                resized.y = now.y;
                events.insert(events.begin(), resized);
                screen = now;
            }
        }
        if (!pump.apply(events)) return false;
        if (engine::RenderBackend* backend = renderer.backend()) {
            backend->set_viewport(platform->drawable_width(), platform->drawable_height());
            e.system<engine::ui::UiSystem>().set_screen_size(
                {float(platform->drawable_width()), float(platform->drawable_height())});
        }
        e.frame();
#ifdef __EMSCRIPTEN__
        app::publish_probe(e);
#endif
        if (recorder) recorder->add_frame(recording_clock->last_frame_ticks(), events);
        if (renderer.backend() && o.screenshot && frame + 1 == frames)
            last = renderer.backend()->read_pixels();
        platform->set_vsync(renderer.vsync() && paced);
        platform->swap_buffers();
        if (frame == 0) report.set_first_frame_ms(ms_since_process_start());
        std::int64_t now = real.now_ticks();
        if (frame == 0) previous = begin;
        report.add(engine::ticks_to_seconds(now - previous) * 1000,
                   renderer.backend() ? renderer.backend()->last_frame() : engine::FrameStats{});
        previous = now;
        ++frame;
        if (!paced) return true;
        int fps = e.time().target_frame_rate() > 0 ? e.time().target_frame_rate() : 60;
        std::int64_t left = begin + engine::kTicksPerSecond / fps - real.now_ticks();
        if (left > 0)
            std::this_thread::sleep_for(
                std::chrono::microseconds(left * 1000000 / engine::kTicksPerSecond));
        return true;
    };
    int autoplay_code = 0;
    if (o.autoplay) {
        auto rows = autoplay_mode(o)(e, autoplay_levels(o), one_frame);
        app::print_autoplay_table(rows, std::cout);
        autoplay_code = app::autoplay_passed(rows) ? 0 : 1;
    } else {
        while (one_frame({})) {
        }
    }
    e.application_quit();
    int code = autoplay_code;
    if (recorder && !recorder->finish(e, std::cerr)) code = 2;
    if (o.screenshot) {
        std::string error;
        if (!engine::write_png(*o.screenshot, last, error)) {
            std::cerr << "busgame: " << error << "\n";
            code = 1;
        }
    }
    if (o.stats) {
        report.set_peak_memory_mb(peak_memory_mb());
        std::cout << report.line() << std::endl;
        char gather[96];
        std::snprintf(gather, sizeof gather, "busgame: of the submit, %.3f ms (median) gathering",
                      report.median_gather_ms());
        engine::log_info(gather);
    }
    return code;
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
    if (o.content_dir) game::set_content_dir(*o.content_dir);
    if (std::error_code error; !std::filesystem::is_directory(game::content_dir(), error)) {
        std::cerr << "busgame: no content folder at " << game::content_dir().string()
                  << "; name it with --content-dir DIR\n";
        return 2;
    }
    if (!o.scenarios.empty()) {
        app::RunnerOptions runner;
        runner.settings.device = device_from(o, {});
        if (o.seed) runner.settings.seed = *o.seed;
        if (o.clock) runner.settings.clock = *o.clock;
        runner.settings.ad_service = o.ad_service;
        runner.settings.presets = o.presets;
        runner.data_dir = o.data_dir;
        return app::run_scenarios(o.scenarios, runner, std::cout);
    }
    if (o.replay) return app::replay_recording(*o.replay, std::cout, std::cerr);
    if (o.autoplay && o.headless) return autoplay(o);
    return play(o);
}
