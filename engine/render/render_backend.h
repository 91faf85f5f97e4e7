// The drawing backend behind the Renderer: it draws one frame of the engine's scene and UI, as
// the draw list builder (draw_list_builder.h) lists it, into the window's GL context (gl/) or
// into a record for tests (recording_backend.h). Without a backend (headless runs) the Renderer
// holds the same data and nothing is drawn. A backend counts what it issues, so the frame-time
// overlay and the
// --stats line report what was really drawn.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Engine;
class Renderer;

// What the last frame issued to the GPU.
struct FrameStats {
    int draw_calls = 0;
    std::int64_t triangles = 0;
    double submit_ms = 0;  // CPU time of the drawing thread gathering and issuing the frame
    // The engine's own share of it: building the draw list (finding, culling, grouping and
    // sorting what is drawn, the lights, the particles and the UI's quads); the rest is the
    // driver's, which on a software renderer includes the vertex work.
    double gather_ms = 0;
};

// A copy of the frame just drawn, top row first, 4 bytes per pixel.
struct FramePixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // The size in pixels of the surface the next frames are drawn into.
    virtual void set_viewport(int width, int height) = 0;
    virtual void draw_frame(Engine& engine, Renderer& renderer) = 0;
    virtual const FrameStats& last_frame() const = 0;
    // Reads back the frame drawn last (before the buffers are swapped).
    virtual FramePixels read_pixels() = 0;
};

}  // namespace engine
