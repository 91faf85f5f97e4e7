// The renderer: the engine system that holds what a frame is drawn with - the render settings,
// the graphics quality level - and decides which camera draws. Drawing itself belongs to a
// backend (render_backend.h) that a windowed run sets; headless runs and tests have none and see
// the same data a window would draw from. (The target frame rate is a setting of the frame loop:
// Time.)
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_settings.h"

namespace engine {

// Graphics quality levels, lowest first. A level's content (shadow distance, texture size, ...)
// is a setting of the drawing backend; the game picks levels 0 to 3 by device memory, and the
// desktop starts at the highest.
inline constexpr std::array<std::string_view, 6> kQualityLevelNames = {
    "Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
inline constexpr int kDefaultQualityLevel = 5;

class Renderer final : public EngineSystem {
public:
    explicit Renderer(Engine& engine) : engine_(engine) {}

    RenderSettings& settings() { return settings_; }
    const RenderSettings& settings() const { return settings_; }

    int quality_level() const { return quality_level_; }
    std::string_view quality_level_name() const { return kQualityLevelNames[quality_level_]; }
    // A level outside 0..5 is one log line and leaves the level as it was.
    void set_quality_level(int level);

    // The camera that draws: of the enabled cameras on active objects, the one with the highest
    // depth; between equal depths, the one that woke first. nullptr when there is none.
    Camera* drawing_camera() const;

    // The backend that draws each frame (at the frame's render step), or none.
    void set_backend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
    RenderBackend* backend() const { return backend_.get(); }
    // The frame-time overlay (F3): frames per second, frame time, draw calls and triangles.
    bool show_overlay = false;
    // Debug figures the game adds to the overlay, one line "name: value" each after the frame
    // figures, in name order. A figure stays until its owner erases it.
    std::map<std::string, std::string> overlay_notes;

    void render() override;
    // Whether buffer swaps wait for the display's refresh. The game's frame pacer switches it
    // off and paces by itself; a window backend applies it before each swap.
    bool vsync() const { return vsync_; }
    void set_vsync(bool on) { vsync_ = on; }

private:
    Engine& engine_;
    RenderSettings settings_;
    int quality_level_ = kDefaultQualityLevel;
    std::unique_ptr<RenderBackend> backend_;
    bool vsync_ = true;
};

}  // namespace engine
