// The OpenGL 3.3 core backend of the Renderer (libepoxy; WebGL 2 in the browser, see gl_api.h):
// each frame the draw list builder (draw_list_builder.h) says what is drawn, and the scene pass,
// then the UI pass, draw it into the current context's default framebuffer. Made once the
// window's context is current; everything it needs on the GPU is made once and kept, so a frame
// only uploads what changed and issues draws.
#pragma once

#include "engine/render/gl/gl_api.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/draw_list_builder.h"
#include "engine/render/gl/gl_scene.h"
#include "engine/render/gl/gl_texture_targets.h"
#include "engine/render/gl/gl_textures.h"
#include "engine/render/gl/gl_ui.h"
#include "engine/render/render_backend.h"
#include "engine/render/texture_views.h"

namespace engine::gl {

class GlBackend final : public RenderBackend {
public:
    // Throws std::runtime_error when a shader does not compile (a driver without GL 3.3).
    GlBackend();
    ~GlBackend() override;

    void set_viewport(int width, int height) override;
    void draw_frame(Engine& engine, Renderer& renderer) override;
    const FrameStats& last_frame() const override { return stats_; }
    FramePixels read_pixels() override;

    // The driver's renderer and version, for the log.
    static std::string driver_name();

private:
    std::vector<std::string> overlay_lines();

    DrawListBuilder builder_;
    DrawList list_;
    TextureCache textures_;
    std::unique_ptr<ScenePass> scene_;
    std::unique_ptr<UiPass> ui_;
    TextureViews view_builder_;
    std::vector<TextureView> views_;
    TextureTargets targets_;
    int width_ = 0, height_ = 0;
    FrameStats stats_;
    // The overlay's figures: frame times between draws, smoothed.
    std::chrono::steady_clock::time_point last_draw_{};
    double frame_ms_ = 0;
    std::vector<std::string> overlay_;
    // At most kFramesInFlight frames queued in the driver: a software rasteriser that falls
    // behind would otherwise hold every queued frame's buffers.
    static constexpr int kFramesInFlight = 2;
    GLsync fences_[kFramesInFlight] = {};
    int fence_ = 0;
};

}  // namespace engine::gl
