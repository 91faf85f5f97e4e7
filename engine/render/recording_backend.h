// A backend that draws nothing and keeps each frame's draw list: headless tests see which
// batches, instances, lights and UI runs a frame would draw, and the draw calls and triangles a
// window would issue for it, without a GL driver. Its pictures are empty.
#pragma once

#include <cstdint>

#include "engine/render/draw_list.h"
#include "engine/render/draw_list_builder.h"
#include "engine/render/render_backend.h"
#include "engine/render/texture_views.h"

namespace engine {

class RecordingBackend final : public RenderBackend {
public:
    void set_viewport(int width, int height) override;
    void draw_frame(Engine& engine, Renderer& renderer) override;
    const FrameStats& last_frame() const override { return stats_; }
    // No pixels are drawn: an empty picture (0 × 0).
    FramePixels read_pixels() override { return {}; }

    // The last frame's list, as a drawing backend would have been given it.
    const DrawList& list() const { return list_; }
    // The texture cameras' views the last frame drew (texture_camera.h).
    const std::vector<TextureView>& texture_views() const { return views_; }
    std::int64_t frames() const { return frames_; }

private:
    DrawListBuilder builder_;
    DrawList list_;
    TextureViews view_builder_;
    std::vector<TextureView> views_;
    FrameStats stats_;
    int width_ = 0, height_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace engine
