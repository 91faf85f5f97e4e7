// "screenshot <file> <W>x<H> [<pixels per mm>]": the frame as the scenario has left it, drawn by
// the OpenGL renderer into an offscreen window of that size and written as a PNG - for looking at
// a screen in a state only a scenario reaches (a panel opened, a bus bought). It needs a display
// or SDL_VIDEODRIVER=offscreen. The shot runs one frame with the UI laid out for that size (and
// that screen density, a phone's 16 say, when given); the scenario's own screen size and density
// come back afterwards, so later presses land where they did.
#include <memory>

#include "app/scenario/session.h"
#include "engine/platform/platform.h"
#include "engine/render/gl/gl_backend.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"

namespace app {

namespace {

using Words = std::vector<std::string>;

// One offscreen window for the process, reopened when another size is asked for.
struct ShotWindow {
    std::unique_ptr<engine::Platform> platform;
    int width = 0, height = 0;
};

ShotWindow& shot_window() {
    static ShotWindow window;
    return window;
}

void screenshot(Session& s, const Words& w) {
    constexpr std::string_view kUsage = "screenshot <file> <W>x<H> [<pixels per mm>]";
    if (w.size() != 2) need_words(w, 3, kUsage);
    int width = 0, height = 0;
    char x = 0;
    if (std::sscanf(w[1].c_str(), "%d%c%d", &width, &x, &height) != 3 || x != 'x' || width < 64 ||
        height < 64 || width > 8192 || height > 8192)
        throw ScenarioError("screenshot: '" + w[1] + "' is not a size WxH from 64x64");
    const float density = w.size() > 2 ? float(number_arg(w[2])) : 0;
    if (w.size() > 2 && !(density >= 1 && density <= 100))
        throw ScenarioError("screenshot: '" + w[2] + "' is not a density from 1 to 100");
    ShotWindow& window = shot_window();
    if (!window.platform || window.width != width || window.height != height) {
        window.platform.reset();
        std::unique_ptr<engine::Platform> platform = engine::make_window_platform();
        engine::WindowConfig config;
        config.width = width;
        config.height = height;
        config.vsync = false;
        std::string error;
        if (!platform->open_window(config, error)) throw ScenarioError("screenshot: " + error);
        window = {std::move(platform), width, height};
    }
    engine::Engine& e = s.engine();
    engine::Renderer& renderer = e.system<engine::Renderer>();
    auto& ui = e.system<engine::ui::UiSystem>();
    const engine::ui::Vec2 screen = ui.screen_size();
    const float own_density = ui.pixels_per_mm();
    if (density > 0) ui.set_pixels_per_mm(density);
    renderer.set_backend(std::make_unique<engine::gl::GlBackend>());
    renderer.backend()->set_viewport(window.platform->drawable_width(),
                                     window.platform->drawable_height());
    ui.set_screen_size(
        {float(window.platform->drawable_width()), float(window.platform->drawable_height())});
    e.frame();
    engine::FramePixels pixels = renderer.backend()->read_pixels();
    renderer.set_backend(nullptr);
    ui.set_screen_size(screen);
    ui.set_pixels_per_mm(own_density);
    std::string error;
    if (!engine::write_png(w[0], pixels, error)) throw ScenarioError("screenshot: " + error);
}

void add_screenshot_command() {
    add_command("screenshot", screenshot);
}

const CommandRegistration screenshot_command_registration(add_screenshot_command);

}  // namespace

}  // namespace app
