// The texture cameras' views of a frame (texture_camera.h): which ones are due, and the draw list
// of each, built by a draw list builder of their own so the screen's batches stay as they are.
// Both backends build them after the frame's own list; the GL backend draws each into its
// texture before the scene that shows it, the recording one keeps them for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/draw_list_builder.h"

namespace engine {

class Engine;
class Renderer;

struct TextureView {
    std::string texture;
    DrawList list;
};

class TextureViews {
public:
    // Fills `views` with this frame's due views (their storage reused); none when the screen
    // shows no scene (`scene_shown` false).
    void build(Engine& engine, Renderer& renderer, bool scene_shown,
               std::vector<TextureView>& views);

private:
    DrawListBuilder builder_;
    std::uint64_t frame_ = 0;
};

// The draw calls and triangles of drawing the views.
FrameStats counts(const std::vector<TextureView>& views);

}  // namespace engine
