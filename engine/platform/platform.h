// The platform layer: the window with its GL context, the events of the keyboard, pointer,
// touch and gamepad, the clipboard and the buffer swap. A backend is one small class (SDL2 on
// the desktop; the null platform for headless runs and tests); the event pump (event_pump.h)
// turns the events into the engine's Input and UI pointer calls, so a backend only translates.
//
// Pointer and touch positions are in window pixels with the origin at the bottom-left corner and
// y up, as the UI measures them: a backend flips its platform's downward y. Every pointer event
// names its finger (the mouse is finger 0), so two thumbs press, hold and drag at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace engine {

struct WindowConfig {
    std::string title = "busgame";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

struct PlatformEvent {
    enum class Type {
        quit,              // the window was closed
        resized,           // x, y: the new drawable size
        focus_lost,        // every key and button counts as released
        minimized,         // the window was minimised: the application leaves the foreground
        restored,          // the window came back from being minimised (or maximised)
        key,               // key, down
        text,              // text: UTF-8 typed (input fields)
        backspace,         // a backspace press, for input fields
        submit,            // Enter, for input fields
        pointer_down,      // x, y, finger (the mouse's left button or a touch)
        pointer_move,      // x, y, finger
        pointer_up,        // x, y, finger
        gamepad_button,    // button, down
        gamepad_axis,      // axis, value
        gamepad_connected  // down: connected or not
    };
    Type type = Type::quit;
    Key key = Key::count_;
    GamepadButton button = GamepadButton::count_;
    GamepadAxis axis = GamepadAxis::count_;
    bool down = false;
    float x = 0, y = 0, value = 0;
    // Pointer events: 0 the mouse, 1 and up the fingers on a touch screen, each numbered from
    // its touch to its release with the smallest number no other held finger has.
    int finger = 0;
    std::string text;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Opens the window and its OpenGL 3.3 core context; false with `error` set when it cannot.
    virtual bool open_window(const WindowConfig& config, std::string& error) = 0;
    virtual bool has_window() const = 0;
    // The events since the last call, oldest first.
    virtual void poll_events(std::vector<PlatformEvent>& out) = 0;
    // The size in pixels the GL context draws into.
    virtual int drawable_width() const = 0;
    virtual int drawable_height() const = 0;
    virtual void swap_buffers() = 0;
    // Whether swaps wait for the display's refresh (the Renderer's vsync setting).
    virtual void set_vsync(bool on) = 0;
    // The drawable's pixels per millimetre on the screen; 0 when the platform cannot tell.
    virtual float pixels_per_mm() const { return 0; }

    virtual std::string clipboard_text() const = 0;
    virtual void set_clipboard_text(const std::string& text) = 0;
};

// The platform with a window of this build: SDL2 on the desktop, the page's canvas in the browser.
std::unique_ptr<Platform> make_window_platform();

// No window: nothing to draw into, no events. Headless runs and tests.
class NullPlatform final : public Platform {
public:
    bool open_window(const WindowConfig&, std::string& error) override {
        error = "the null platform has no window";
        return false;
    }
    bool has_window() const override { return false; }
    void poll_events(std::vector<PlatformEvent>&) override {}
    int drawable_width() const override { return 0; }
    int drawable_height() const override { return 0; }
    void swap_buffers() override {}
    void set_vsync(bool) override {}
    std::string clipboard_text() const override { return clipboard_; }
    void set_clipboard_text(const std::string& text) override { clipboard_ = text; }

private:
    std::string clipboard_;
};

}  // namespace engine
