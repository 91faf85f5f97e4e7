// The browser platform (emscripten builds only): the page's canvas with a WebGL 2 context, the
// page's keyboard, mouse and touch events, gamepads (polled once a frame), the clipboard, addresses
// opened in a new tab, and sound through OpenAL over Web Audio. A swap hands the frame to the
// browser and waits for its next animation frame, so the game's own loop runs unchanged (the page
// build is asyncified).
#pragma once

#include <string>

#include "engine/platform/finger_slots.h"
#include "engine/platform/gamepad_reader.h"
#include "engine/platform/platform.h"

namespace engine {

class AudioMixer;

class WebPlatform final : public Platform {
public:
    WebPlatform() = default;
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // False in Node or any runtime without a page and canvas.
    bool open_window(const WindowConfig& config, std::string& error) override;
    bool has_window() const override { return context_ != 0; }
    void poll_events(std::vector<PlatformEvent>& out) override;
    int drawable_width() const override { return width_; }
    int drawable_height() const override { return height_; }
    void swap_buffers() override;
    // The browser always presents on its animation frames.
    void set_vsync(bool) override {}
    // From the device pixel ratio: phones make their CSS pixel about 9/48 mm.
    float pixels_per_mm() const override;
    std::string clipboard_text() const override;
    void set_clipboard_text(const std::string& text) override;

    // Called from the page's event handlers.
    void push(const PlatformEvent& event) { pending_.push_back(event); }
    // The page's touch points, numbered as fingers.
    FingerSlots& fingers() { return fingers_; }
    void update_size();

private:
    int context_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<PlatformEvent> pending_;
    GamepadReader gamepad_;
    FingerSlots fingers_;
    std::string clipboard_;
};

// Opens an address in a new tab of the browser, never in the game's own page.
void open_in_new_tab(const std::string& address);

// Puts the mixer on OpenAL (Web Audio underneath) when the browser gives a device; otherwise it
// stays where it is, after one "audio:" log line.
bool use_web_audio(AudioMixer& mixer);

}  // namespace engine
