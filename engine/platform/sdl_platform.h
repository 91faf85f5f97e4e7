// The desktop platform on SDL2: one window with an OpenGL 3.3 core context (EGL or GLX, as SDL
// picks; SDL_VIDEODRIVER=offscreen draws without any display), keyboard, mouse, touch and game
// controllers with SDL's mapping database.
#pragma once

#include <map>

#include "engine/platform/finger_slots.h"
#include "engine/platform/platform.h"

struct SDL_Window;
struct _SDL_GameController;

namespace engine {

class SdlPlatform final : public Platform {
public:
    SdlPlatform() = default;
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool open_window(const WindowConfig& config, std::string& error) override;
    bool has_window() const override { return window_ != nullptr; }
    void poll_events(std::vector<PlatformEvent>& out) override;
    int drawable_width() const override { return width_; }
    int drawable_height() const override { return height_; }
    void swap_buffers() override;
    void set_vsync(bool on) override;
    // From the display's DPI, as SDL reads it from the system.
    float pixels_per_mm() const override;
    std::string clipboard_text() const override;
    void set_clipboard_text(const std::string& text) override;

private:
    void open_controller(int device_index, std::vector<PlatformEvent>& out);
    void close_controller(int instance_id, std::vector<PlatformEvent>& out);
    void update_size();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    int width_ = 0, height_ = 0;
    float scale_x_ = 1, scale_y_ = 1;                  // drawable pixels per window unit
    std::map<int, _SDL_GameController*> controllers_;  // by joystick instance id
    FingerSlots fingers_;                              // touch screen fingers, numbered
};

}  // namespace engine
