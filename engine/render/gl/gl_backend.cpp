/*
 * Draws frames with OpenGL and keeps their timings. draw_frame() waits on an older frame's fence,
 * lets the builders fill the lists for the screen and for the texture views, brings the textures
 * up to date and then draws views, scene and UI in that order. The counts and times it stores are
 * what overlay_lines() prints a frame later. read_pixels() copies the picture back to memory.
 */
#include "engine/render/gl/gl_backend.h"

#include <cstdio>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/render/cpu_time.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine::gl {

namespace {

constexpr double kOverlaySmoothing = 0.1;  // weight of the newest frame in the average

}  // namespace

GlBackend::GlBackend() : scene_(std::make_unique<ScenePass>()), ui_(std::make_unique<UiPass>()) {}

// Deleting the fences is a GL call, so the context must still be current. Slots not yet used are
// null.
GlBackend::~GlBackend() {
    for (GLsync& f : fences_)
        if (f) glDeleteSync(f);
}

std::string GlBackend::driver_name() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
}

void GlBackend::set_viewport(int width, int height) {
    width_ = width;
    height_ = height;
}

std::vector<std::string> GlBackend::overlay_lines() {
    overlay_.clear();
    char line[96];
    std::snprintf(line, sizeof line, "%.0f fps  %.2f ms", frame_ms_ > 0 ? 1000.0 / frame_ms_ : 0.0,
                  frame_ms_);
    overlay_.emplace_back(line);
    std::snprintf(line, sizeof line, "%d draw calls  %lld triangles", stats_.draw_calls,
                  static_cast<long long>(stats_.triangles));
    overlay_.emplace_back(line);
    std::snprintf(line, sizeof line, "submit %.2f ms (gather %.2f ms)", stats_.submit_ms,
                  stats_.gather_ms);
    overlay_.emplace_back(line);
    return overlay_;
}

void GlBackend::draw_frame(Engine& engine, Renderer& renderer) {
    // Wait (outside the submit time) for the frame drawn kFramesInFlight frames ago.
    if (GLsync& old = fences_[fence_]) {
        // The flush bit sends the fence to the GPU if it is still queued; otherwise the wait could
        // run to its limit.
        glClientWaitSync(old, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitNs);
        glDeleteSync(old);
        old = nullptr;
    }
    auto begin = std::chrono::steady_clock::now();
    double cpu_begin = thread_cpu_ms();
    if (last_draw_ != std::chrono::steady_clock::time_point{}) {
        double ms = std::chrono::duration<double, std::milli>(begin - last_draw_).count();
        // The first interval is taken whole, later ones move the average by a tenth: from 16 ms, a
        // 26 ms frame gives 17.
        frame_ms_ = frame_ms_ == 0 ? ms : frame_ms_ + (ms - frame_ms_) * kOverlaySmoothing;
    }
    last_draw_ = begin;
    // The overlay shows the previous frame's counts: this frame's are known only at its end.
    std::vector<std::string> overlay;
    if (renderer.show_overlay) {
        overlay = overlay_lines();
        for (const auto& [name, value] : renderer.overlay_notes)
            overlay.push_back(name + ": " + value);
    }
    builder_.build(engine, renderer, width_, height_, overlay, list_);
    view_builder_.build(engine, renderer, list_.scene.camera, views_);
    FrameStats stats = list_.counts();
    FrameStats views = counts(views_);
    stats.draw_calls += views.draw_calls;
    stats.triangles += views.triangles;
    // Both times start at cpu_begin, so submit_ms includes gather_ms.
    stats.gather_ms = thread_cpu_ms() - cpu_begin;
    const TextureLibrary& library = engine.system<TextureLibrary>();
    textures_.sync(library);
    // The views' textures are drawn before the scene that may show them.
    targets_.draw(views_, *scene_, textures_, library);
    scene_->draw(list_, textures_, library);
    ui_->draw(list_.ui, width_, height_, textures_, library);
    stats.submit_ms = thread_cpu_ms() - cpu_begin;
    stats_ = stats;
    // Placed after the frame's last draw, so it signals once all of them are done.
    fences_[fence_] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    fence_ = (fence_ + 1) % kFramesInFlight;
}

FramePixels GlBackend::read_pixels() {
    FramePixels out;
    out.width = width_;
    out.height = height_;
    std::vector<std::uint8_t> raw(std::size_t(width_) * std::size_t(height_) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    out.rgba.resize(raw.size());
    const std::size_t row = std::size_t(width_) * 4;
    // In a picture 3 rows high, output row 0 comes from raw row 2.
    for (int y = 0; y < height_; ++y)  // GL's first row is the bottom one
        std::memcpy(out.rgba.data() + std::size_t(y) * row,
                    raw.data() + std::size_t(height_ - 1 - y) * row, row);
    // Alpha left over from blending would make the saved picture see-through, so every pixel is
    // made opaque.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return out;
}

}  // namespace engine::gl
