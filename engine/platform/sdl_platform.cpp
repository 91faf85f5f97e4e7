/*
 * Implements the Platform interface on SDL2: it opens the window with its OpenGL context,
 * translates SDL's event queue into PlatformEvents and passes the other requests on to SDL.
 * poll_events looks up keys, buttons and axes in the tables below, converts positions with the
 * sizes update_size last stored and numbers touches through fingers_. It also opens and closes
 * gamepads as they come and go, with controllers_ holding the open handles. open_window has to
 * succeed before polling, since it starts SDL's video and measures the window.
 */
#include "engine/platform/sdl_platform.h"

#include <SDL2/SDL.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <array>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {

struct KeyBinding {
    SDL_Keycode sdl;
    Key key;
};

// A key without a row gives no key event, though it may still give text. Keycodes follow the
// keyboard layout, not the key's physical position.
constexpr std::array<KeyBinding, 20> kKeys = {{
    {SDLK_w, Key::w},          {SDLK_a, Key::a},
    {SDLK_s, Key::s},          {SDLK_d, Key::d},
    {SDLK_UP, Key::up},        {SDLK_DOWN, Key::down},
    {SDLK_LEFT, Key::left},    {SDLK_RIGHT, Key::right},
    {SDLK_SPACE, Key::space},  {SDLK_LSHIFT, Key::left_shift},
    {SDLK_RETURN, Key::enter}, {SDLK_ESCAPE, Key::escape},
    {SDLK_e, Key::e},          {SDLK_h, Key::h},
    {SDLK_l, Key::l},          {SDLK_p, Key::p},
    {SDLK_x, Key::x},          {SDLK_z, Key::z},
    {SDLK_c, Key::c},          {SDLK_F3, Key::f3},
}};

// Buttons without a row, such as the d-pad and the stick presses, are dropped by the lookup in
// poll_events.
constexpr std::array<std::pair<SDL_GameControllerButton, GamepadButton>, 8> kButtons = {{
    {SDL_CONTROLLER_BUTTON_A, GamepadButton::south},
    {SDL_CONTROLLER_BUTTON_B, GamepadButton::east},
    {SDL_CONTROLLER_BUTTON_X, GamepadButton::west},
    {SDL_CONTROLLER_BUTTON_Y, GamepadButton::north},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadButton::left_shoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadButton::right_shoulder},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::back},
    {SDL_CONTROLLER_BUTTON_START, GamepadButton::start},
}};

constexpr std::array<std::pair<SDL_GameControllerAxis, GamepadAxis>, 6> kAxes = {{
    {SDL_CONTROLLER_AXIS_LEFTX, GamepadAxis::left_x},
    {SDL_CONTROLLER_AXIS_LEFTY, GamepadAxis::left_y},
    {SDL_CONTROLLER_AXIS_RIGHTX, GamepadAxis::right_x},
    {SDL_CONTROLLER_AXIS_RIGHTY, GamepadAxis::right_y},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, GamepadAxis::left_trigger},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, GamepadAxis::right_trigger},
}};

PlatformEvent event(PlatformEvent::Type type) {
    PlatformEvent e;
    e.type = type;
    return e;
}

// Expects drawable pixels with y already pointing up; the callers in poll_events do the scaling
// and flipping. The default finger is the mouse.
PlatformEvent pointer(PlatformEvent::Type type, float x, float y, int finger = 0) {
    PlatformEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.finger = finger;
    return e;
}

}  // namespace

// The context goes before the window it was made for. The null checks cover an open_window that
// stopped halfway.
SdlPlatform::~SdlPlatform() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // SDL's video and the GL library stay loaded for the rest of the process (see open_window).
}

// Each step needs the ones before it: video, GL library, attributes, window, context, then the
// calls that work on a current context. A failure returns at once, and a window already made stays
// in window_ for the destructor.
bool SdlPlatform::open_window(const WindowConfig& config, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    // Loaded once for the whole process and never unloaded: SDL unloads the GL library with its
    // last window, and a new window (each test's) would load the driver again, while the driver's
    // own allocations, left behind by the unload, would read as leaks.
    static const bool gl_library = SDL_GL_LoadLibrary(nullptr) == 0;
    // The static is set by the first call alone, so a failed load is not tried again by later
    // calls.
    if (!gl_library) {
        error = std::string("cannot load the OpenGL library: ") + SDL_GetError();
        return false;
    }
    // SDL uses these attributes when it creates the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    {
        // The EGL driver keeps a one-time allocation from the first window for the rest of the
        // process (its own, out of reach of any call of ours): the leak checker is not to count it.
#if defined(__SANITIZE_ADDRESS__)
        __lsan::ScopedDisabler driver_allocations;
#endif
        window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    }
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot make an OpenGL 3.3 context: ") + SDL_GetError();
        return false;
    }
    // set_vsync returns early when asked for the value it already holds. Storing the opposite
    // first forces the call through, so the configured interval replaces the driver's default.
    vsync_ = !config.vsync;
    set_vsync(config.vsync);
    // SDL sends SDL_TEXTINPUT only while text input is on, and the text events in poll_events
    // depend on it.
    SDL_StartTextInput();
    update_size();
    log_info(std::string("platform: ") + SDL_GetCurrentVideoDriver() + " window " +
             std::to_string(width_) + "x" + std::to_string(height_));
    return true;
}

void SdlPlatform::update_size() {
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    // Mouse positions come in window units, which a high-density display divides.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // A window of 1280 by 720 units with a drawable of 2560 by 1440 gives a scale of 2, so a mouse
    // at (100, 100) lands at x 200 and, flipped, y 1440 - 200 = 1240. A zero window size falls
    // back to 1 instead of dividing by zero.
    scale_x_ = w > 0 ? float(width_) / float(w) : 1;
    scale_y_ = h > 0 ? float(height_) / float(h) : 1;
}

// SDL announces a new pad by device index but its removal by instance id, so the id is taken from
// the opened joystick and keys the map. Joysticks SDL has no controller mapping for are ignored.
void SdlPlatform::open_controller(int device_index, std::vector<PlatformEvent>& out) {
    if (!SDL_IsGameController(device_index)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (!controller) return;
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // The same pad can be announced twice. SDL counts opens per device, so this close gives back
    // only the second open and the stored handle stays valid.
    if (controllers_.count(id)) {
        SDL_GameControllerClose(controller);
        return;
    }
    controllers_[id] = controller;
    log_info(std::string("platform: gamepad ") + SDL_GameControllerName(controller));
    PlatformEvent e;
    e.type = PlatformEvent::Type::gamepad_connected;
    e.down = true;
    out.push_back(e);
}

void SdlPlatform::close_controller(int instance_id, std::vector<PlatformEvent>& out) {
    auto it = controllers_.find(instance_id);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    PlatformEvent e;
    e.type = PlatformEvent::Type::gamepad_connected;
    // With two pads and one unplugged this stays true; only losing the last one reports a
    // disconnection.
    e.down = !controllers_.empty();
    out.push_back(e);
}

void SdlPlatform::poll_events(std::vector<PlatformEvent>& out) {
    using T = PlatformEvent::Type;
    SDL_Event ev;
    const float h = float(height_);
    while (SDL_PollEvent(&ev)) {
        PlatformEvent e;
        switch (ev.type) {
            case SDL_QUIT:
                e.type = T::quit;
                out.push_back(e);
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // Measured first, so that the event carries the new drawable size rather than
                    // SDL's window units.
                    update_size();
                    e.type = T::resized;
                    e.x = float(width_);
                    e.y = float(height_);
                    out.push_back(e);
                } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    e.type = T::focus_lost;
                    out.push_back(e);
                } else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    out.push_back(event(T::minimized));
                } else if (ev.window.event == SDL_WINDOWEVENT_RESTORED) {
                    out.push_back(event(T::restored));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat lets a held backspace go on deleting; repeats of other keys are
                // dropped, so holding a key gives one press.
                if (ev.key.repeat) {
                    if (ev.key.keysym.sym == SDLK_BACKSPACE) out.push_back(event(T::backspace));
                    break;
                }
                if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_BACKSPACE)
                    out.push_back(event(T::backspace));
                // Enter gives submit first and then its key event from the table; keypad Enter has
                // no row there and gives submit alone.
                if (ev.type == SDL_KEYDOWN &&
                    (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER))
                    out.push_back(event(T::submit));
                for (const KeyBinding& k : kKeys)
                    if (k.sdl == ev.key.keysym.sym) {
                        e.type = T::key;
                        e.key = k.key;
                        e.down = ev.type == SDL_KEYDOWN;
                        out.push_back(e);
                    }
                break;
            case SDL_TEXTINPUT:
                e.type = T::text;
                e.text = ev.text.text;
                out.push_back(e);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL can also report a touch as a mouse with this id. The finger cases below
                // already handle touches, so letting it through would press twice, the second time
                // as finger 0.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
                    break;
                out.push_back(
                    pointer(ev.type == SDL_MOUSEBUTTONDOWN ? T::pointer_down : T::pointer_up,
                            float(ev.button.x) * scale_x_, h - float(ev.button.y) * scale_y_));
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                out.push_back(pointer(T::pointer_move, float(ev.motion.x) * scale_x_,
                                      h - float(ev.motion.y) * scale_y_));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                T type = ev.type == SDL_FINGERDOWN ? T::pointer_down
                         : ev.type == SDL_FINGERUP ? T::pointer_up
                                                   : T::pointer_move;
                // lift frees the number but still returns it, so the release names the same finger
                // as its press. touch keeps the number of an id already held, so it serves motion
                // as well as the start.
                const int finger = type == T::pointer_up ? fingers_.lift(ev.tfinger.fingerId)
                                                         : fingers_.touch(ev.tfinger.fingerId);
                // SDL gives touch positions as fractions of the window, so the drawable size alone
                // converts them: 0.25 across 2560 pixels is 640.
                out.push_back(pointer(type, ev.tfinger.x * float(width_),
                                      h - ev.tfinger.y * float(height_), finger));
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                open_controller(ev.cdevice.which, out);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                close_controller(ev.cdevice.which, out);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                for (const auto& [sdl, button] : kButtons)
                    if (sdl == ev.cbutton.button) {
                        e.type = T::gamepad_button;
                        e.button = button;
                        e.down = ev.type == SDL_CONTROLLERBUTTONDOWN;
                        out.push_back(e);
                    }
                break;
            case SDL_CONTROLLERAXISMOTION:
                for (const auto& [sdl, axis] : kAxes)
                    if (sdl == ev.caxis.axis) {
                        e.type = T::gamepad_axis;
                        e.axis = axis;
                        // Brings SDL's signed 16-bit range to the engine's unit range: 16384
                        // becomes about 0.5. No dead zone is applied here.
                        float v = float(ev.caxis.value) / 32767.0f;
                        // SDL's y axes point down; the engine's point up.
                        if (axis == GamepadAxis::left_y || axis == GamepadAxis::right_y) v = -v;
                        e.value = v;
                        out.push_back(e);
                    }
                break;
            default:
                break;
        }
    }
}

void SdlPlatform::swap_buffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

// Without a window the request is dropped and vsync_ stays as it was.
void SdlPlatform::set_vsync(bool on) {
    if (!window_ || on == vsync_) return;
    vsync_ = on;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

float SdlPlatform::pixels_per_mm() const {
    float dpi = 0;
    if (!window_ ||
        SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) != 0)
        return 0;
    // The query gave the diagonal dots per inch, and an inch is 25.4 mm: 96 dpi gives about 3.78
    // pixels per mm.
    return dpi > 0 ? dpi / 25.4f : 0;
}

std::string SdlPlatform::clipboard_text() const {
    // SDL returns an allocated copy that has to go back through SDL_free; a null result becomes an
    // empty text.
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

void SdlPlatform::set_clipboard_text(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

std::unique_ptr<Platform> make_window_platform() {
    return std::make_unique<SdlPlatform>();
}

}  // namespace engine
