#include "app/play.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "app/key_bindings.h"
#include "app/replay/recorder.h"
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
#include "game/core/play_selection.h"
#include "game/core/scene_names.h"
#include "kit/adservice/ad_service.h"
#include "kit/device/device_services.h"

namespace app {

namespace {

volatile std::sig_atomic_t quit_requested = 0;

void on_signal(int) {
    quit_requested = 1;
}

constexpr long kScreenshotFrames = 60;

// The advertising service's settings and the ad components' presets from the command line.
void apply_ad_options(engine::Engine& e, const Options& o) {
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

auto autoplay_mode(const Options& o) {
    return *o.autoplay == "offroad" ? &autoplay_offroad : &autoplay_career;
}

// The random generator's seed for a launch: --seed, else one from the clock, so every launch
// draws anew (the lucky wheel's first spin among its draws). A screenshot keeps seed 1: the same
// command gives the same picture.
std::uint32_t launch_seed(const Options& o) {
    if (o.seed) return *o.seed;
    if (o.screenshot) return 1;
    const auto ticks = std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    return std::uint32_t(ticks ^ (ticks >> 32));
}

const char* autoplay_scene(const Options& o) {
    return *o.autoplay == "offroad" ? "OffRoad" : "Gameplay";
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

#ifdef __EMSCRIPTEN__
// Whether the active scene draws something to look at, for the page's timeline: a scene is
// built at the end of a frame and first drawn in the next; the start-up scene holds the
// services and draws nothing.
bool shows_a_scene(engine::Engine& e) {
    const std::string& name = e.active_scene().name();
    return !name.empty() && name != game::scenes::Startup;
}
#endif

// Picks the start scene and the play selection; false (after one line) when it cannot.
bool load_start_scene(engine::Engine& e, const Options& o) {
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

// The autopilot's folder goes when the run ends, after the engine has closed its files.
struct FolderRemoval {
    std::filesystem::path folder;
    ~FolderRemoval() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
};

class Play {
public:
    explicit Play(const Options& o)
        : o_(o),
          window_(!o.headless),
          frames_(o.frames       ? *o.frames
                  : o.screenshot ? kScreenshotFrames
                                 : 0),
          paced_(!o.stats && !o.screenshot) {}

    bool open();
    bool build();
    bool frame(const std::vector<engine::PlatformEvent>& extra);
    int close(int code);

    engine::Engine& engine() { return *engine_; }

private:
    // The window's drawable size, read once a frame: the one place a run sets the screen size.
    // A change goes out as a resized event (so a recording holds it); the drawing backend's
    // viewport and the UI's screen are set to it.
    void follow_window_size(std::vector<engine::PlatformEvent>& events);
    void pace(std::int64_t begin);
    void start_recording();

    const Options& o_;
    const bool window_;
    const long frames_;
    const bool paced_;
    // Declared in the order they must outlive one another: the window outlives the engine (whose
    // drawing backend uses its GL context), the autopilot's folder the engine's files.
    std::unique_ptr<engine::Platform> platform_;
    FolderRemoval autoplay_folder_;
    std::unique_ptr<engine::RealClock> pacing_clock_;  // when the engine runs on fixed frames
    engine::RealClock* real_ = nullptr;
    engine::RecordingClock* recording_clock_ = nullptr;
    std::uint32_t seed_ = 1;
    std::optional<engine::Engine> engine_;
    engine::Renderer* renderer_ = nullptr;
    kit::DeviceServices* device_ = nullptr;
    std::optional<engine::EventPump> pump_;
    std::unique_ptr<Recorder> recorder_;
    engine::ui::Vec2 screen_;
    engine::FrameReport report_;
    std::vector<engine::PlatformEvent> events_;
    engine::FramePixels last_;
    std::int64_t previous_ = 0;
    long frame_ = 0;
#ifdef __EMSCRIPTEN__
    bool start_marked_ = false;  // the page's timeline has its first drawn frame
    bool sound_opened_ = false;  // the page's sound device, opened after that frame
#endif
};

bool Play::open() {
    if (o_.screenshot && !window_) {
        std::cerr << "busgame: --screenshot draws in a window; it cannot run --headless\n";
        return false;
    }
    if (window_ && !display_available()) {
        std::cerr << "busgame: no display (neither DISPLAY nor WAYLAND_DISPLAY is set and no "
                     "SDL_VIDEODRIVER is chosen); run with --headless to play without a window\n";
        return false;
    }
    if (!window_) {
        platform_ = std::make_unique<engine::NullPlatform>();
        return true;
    }
    platform_ = engine::make_window_platform();
    engine::WindowConfig config;
    config.width = o_.window_width;
    config.height = o_.window_height;
    config.fullscreen = o_.fullscreen;
    config.vsync = !o_.stats && !o_.screenshot;
    std::string error;
    if (!platform_->open_window(config, error)) {
        std::cerr << "busgame: " << error << "\n";
        return false;
    }
#ifdef __EMSCRIPTEN__
    mark_start_step("window");
#endif
    return true;
}

bool Play::build() {
    std::filesystem::path data_dir = o_.autoplay   ? autoplay_data_dir(o_)
                                     : o_.data_dir ? *o_.data_dir
                                                   : default_data_dir();
    if (o_.autoplay && !o_.data_dir) autoplay_folder_.folder = data_dir;
    // A screenshot shows the same frame every time: fixed frames of 1/60 s.
    auto real_clock = std::make_unique<engine::RealClock>();
    real_ = real_clock.get();
    engine::EngineConfig config;
    if (o_.screenshot) {
        config.clock = std::make_unique<engine::VirtualClock>();
        pacing_clock_ = std::move(real_clock);
    } else {
        config.clock = std::move(real_clock);
    }
    // A recording keeps the length of every frame the engine ran.
    if (o_.record) {
        auto wrapped = std::make_unique<engine::RecordingClock>(std::move(config.clock));
        recording_clock_ = wrapped.get();
        config.clock = std::move(wrapped);
    }
    config.store_file = data_dir / "store.db";
    config.device = device_from(o_, {machine_ram_mb(), engine::Network::lan, false});
    seed_ = launch_seed(o_);
    config.seed = seed_;
    config.wall_clock = o_.clock.value_or(engine::system_local_now());
    engine::Engine& e = engine_.emplace(std::move(config));
#ifdef __EMSCRIPTEN__
    mark_start_step("engine");
#endif
    register_scenes(e.scenes());
    apply_ad_options(e, o_);
    // Sound follows the real clock; a screenshot's fixed frames would only hurry it. The page's
    // sound starts after its first drawn frame (Play::frame).
#ifndef __EMSCRIPTEN__
    if (window_ && !o_.screenshot) engine::use_sdl_audio(e.system<engine::AudioMixer>());
#endif
    engine::log_info("busgame: saves in " + e.store().file().string());
    engine::log_info("busgame: random seed " + std::to_string(seed_));

    renderer_ = &e.system<engine::Renderer>();
    if (window_) {
        try {
            renderer_->set_backend(std::make_unique<engine::gl::GlBackend>());
        } catch (const std::exception& error) {
            std::cerr << "busgame: " << error.what() << "\n";
            return false;
        }
        engine::log_info("busgame: drawing with " + engine::gl::GlBackend::driver_name());
    }
#ifdef __EMSCRIPTEN__
    mark_start_step("drawing");
#endif
    if (!o_.autoplay && !load_start_scene(e, o_)) return false;

    // Addresses open in the system browser only when a person is in front of a window.
    device_ = &e.system<kit::DeviceServices>();
    device_->set_launch_browser(window_ && !o_.screenshot);
    device_->set_clipboard(platform_.get());
    bind_game_keys(pump_.emplace(e));
    screen_ = e.system<engine::ui::UiSystem>().screen_size();
    if (window_)
        screen_ = {float(platform_->drawable_width()), float(platform_->drawable_height())};
    if (o_.record) start_recording();
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    return true;
}

void Play::start_recording() {
    engine::Engine& e = *engine_;
    engine::Recording header;
    header.seed = seed_;
    header.clock = e.now();
    header.device = e.device();
    header.scene = o_.scene.value_or("-");
    header.stored.assign(e.store().values().begin(), e.store().values().end());
    header.level = game::PlaySelection::LevelNO;
    if (o_.autoplay) {
        header.scene = autoplay_scene(o_);
        header.level = autoplay_levels(o_).front() - 1;
    }
    header.bus = game::PlaySelection::_index;
    header.screen_width = int(screen_.x);
    header.screen_height = int(screen_.y);
    recorder_ = std::make_unique<Recorder>(*o_.record, std::move(header));
}

void Play::follow_window_size(std::vector<engine::PlatformEvent>& events) {
    if (!window_) return;
    const engine::ui::Vec2 now{float(platform_->drawable_width()),
                               float(platform_->drawable_height())};
    if (now.x != screen_.x || now.y != screen_.y) {
        engine::PlatformEvent resized;
        resized.type = engine::PlatformEvent::Type::resized;
        resized.x = now.x;
        resized.y = now.y;
        events.insert(events.begin(), resized);
        screen_ = now;
    }
    if (engine::RenderBackend* backend = renderer_->backend()) {
        backend->set_viewport(int(now.x), int(now.y));
        auto& ui = engine_->system<engine::ui::UiSystem>();
        ui.set_screen_size(now);
        ui.set_pixels_per_mm(o_.pixels_per_mm.value_or(platform_->pixels_per_mm()));
    }
}

// One frame: the platform's events and `extra` (the autopilot's) applied, the frame run, drawn
// and paced. False when the player or a frame limit ends the run.
bool Play::frame(const std::vector<engine::PlatformEvent>& extra) {
    if (quit_requested || device_->quit_requested() || (frames_ && frame_ >= frames_)) return false;
    engine::Engine& e = *engine_;
#ifdef __EMSCRIPTEN__
    // The next frame after the first drawn one begins once the browser has shown that one. The
    // page's sound device is opened then: the browser plays nothing before the player's first
    // touch anyway, and opening it took a tenth of a second from the page's start.
    if (start_marked_ && !sound_opened_) {
        mark_start_step("first-frame-shown");
        sound_opened_ = true;
        if (window_ && !o_.screenshot) engine::use_web_audio(e.system<engine::AudioMixer>());
        mark_start_step("sound");
    }
#endif
    std::int64_t begin = real_->now_ticks();
    events_.clear();
    platform_->poll_events(events_);
    events_.insert(events_.end(), extra.begin(), extra.end());
    follow_window_size(events_);
    if (!pump_->apply(events_)) return false;
#ifdef __EMSCRIPTEN__
    const bool drew_scene = shows_a_scene(e);
#endif
    e.frame();
#ifdef __EMSCRIPTEN__
    if (!start_marked_ && drew_scene) {
        mark_start_step("first-frame");
        start_marked_ = true;
    } else if (!start_marked_ && shows_a_scene(e)) {
        mark_start_step("scene-built");
    }
    publish_probe(e);
#endif
    if (recorder_) recorder_->add_frame(recording_clock_->last_frame_ticks(), events_);
    if (renderer_->backend() && o_.screenshot && frame_ + 1 == frames_)
        last_ = renderer_->backend()->read_pixels();
    platform_->set_vsync(renderer_->vsync() && paced_);
    platform_->swap_buffers();
    if (frame_ == 0) report_.set_first_frame_ms(ms_since_process_start());
    std::int64_t now = real_->now_ticks();
    if (frame_ == 0) previous_ = begin;
    report_.add(engine::ticks_to_seconds(now - previous_) * 1000,
                renderer_->backend() ? renderer_->backend()->last_frame() : engine::FrameStats{});
    previous_ = now;
    ++frame_;
    if (paced_ || o_.max_fps) pace(begin);
    return true;
}

// Sleeps out the rest of the frame the game's target rate (or --max-fps) allows.
void Play::pace(std::int64_t begin) {
    const engine::Engine& e = *engine_;
    int fps = e.time().target_frame_rate() > 0 ? e.time().target_frame_rate() : 60;
    if (o_.max_fps) fps = std::min(fps, *o_.max_fps);
    std::int64_t left = begin + engine::kTicksPerSecond / fps - real_->now_ticks();
    if (left > 0)
        std::this_thread::sleep_for(
            std::chrono::microseconds(left * 1000000 / engine::kTicksPerSecond));
}

int Play::close(int code) {
    engine_->application_quit();
    if (recorder_ && !recorder_->finish(*engine_, std::cerr)) code = 2;
    if (o_.screenshot) {
        std::string error;
        if (!engine::write_png(*o_.screenshot, last_, error)) {
            std::cerr << "busgame: " << error << "\n";
            code = 1;
        }
    }
    if (o_.stats) {
        report_.set_peak_memory_mb(peak_memory_mb());
        std::cout << report_.line() << std::endl;
        char gather[96];
        std::snprintf(gather, sizeof gather, "busgame: of the submit, %.3f ms (median) gathering",
                      report_.median_gather_ms());
        engine::log_info(gather);
    }
    return code;
}

}  // namespace

engine::Device device_from(const Options& o, engine::Device device) {
    if (o.ram_mb) device.ram_mb = *o.ram_mb;
    if (o.network) device.network = *o.network;
    if (o.mobile) device.mobile = *o.mobile;
    return device;
}

std::vector<int> autoplay_levels(const Options& o) {
    std::vector<int> levels = o.levels;
    if (levels.empty())
        for (int n = 1; n <= 10; ++n) levels.push_back(n);
    return levels;
}

std::filesystem::path autoplay_data_dir(const Options& o) {
    return o.data_dir ? *o.data_dir
                      : engine::temp_folder() / ("busgame-autoplay-" + std::to_string(::getpid()));
}

int play(const Options& o) {
    engine::Log::instance().set_echo(true);
    Play run(o);
    if (!run.open() || !run.build()) return 1;
    int code = 0;
    if (o.autoplay) {
        auto rows = autoplay_mode(o)(
            run.engine(), autoplay_levels(o),
            [&](const std::vector<engine::PlatformEvent>& extra) { return run.frame(extra); },
            o.chase_keeps_clear);
        print_autoplay_table(rows, std::cout);
        code = autoplay_passed(rows) ? 0 : 1;
    } else {
        while (run.frame({})) {
        }
    }
    return run.close(code);
}

// The autopilot's run, headless on the virtual clock, in a data folder of its own unless one is
// given.
int autoplay_headless(const Options& o) {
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
        register_scenes(e.scenes());
        std::vector<int> levels = autoplay_levels(o);
        engine::EventPump pump(e);
        bind_game_keys(pump);
        std::unique_ptr<Recorder> recorder;
        if (o.record) {
            engine::Recording header;
            header.seed = config_seed;
            header.clock = e.now();
            header.device = e.device();
            header.scene = autoplay_scene(o);
            header.stored.assign(e.store().values().begin(), e.store().values().end());
            header.level = levels.front() - 1;
            auto screen = e.system<engine::ui::UiSystem>().screen_size();
            header.screen_width = int(screen.x);
            header.screen_height = int(screen.y);
            recorder = std::make_unique<Recorder>(*o.record, std::move(header));
        }
        auto rows = autoplay_mode(o)(
            e, levels,
            [&](const std::vector<engine::PlatformEvent>& events) {
                pump.apply(events);
                e.frame();
                if (recorder) recorder->add_frame(engine::kTicksPerSecond / 60, events);
                return !quit_requested;
            },
            o.chase_keeps_clear);
        print_autoplay_table(rows, std::cout);
        result = autoplay_passed(rows) ? 0 : 1;
        e.application_quit();
        if (recorder && !recorder->finish(e, std::cerr)) result = 2;
    }
    engine::reset_statics();
    std::error_code ignored;
    if (temporary) std::filesystem::remove_all(data_dir, ignored);
    return result;
}

}  // namespace app
