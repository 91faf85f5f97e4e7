/*
 * Builds the frame's draw list and the texture cameras' lists, then adds up the cost of drawing
 * both.
 */
#include "engine/render/recording_backend.h"

#include "engine/render/cpu_time.h"

namespace engine {

void RecordingBackend::set_viewport(int width, int height) {
    width_ = width;
    height_ = height;
}

void RecordingBackend::draw_frame(Engine& engine, Renderer& renderer) {
    double begin = thread_cpu_ms();
    builder_.build(engine, renderer, width_, height_, {}, list_);
    // Needs `list_` built first: its camera decides whether the views are built at all.
    view_builder_.build(engine, renderer, list_.scene.camera, views_);
    stats_ = list_.counts();
    FrameStats views = counts(views_);
    stats_.draw_calls += views.draw_calls;
    stats_.triangles += views.triangles;
    stats_.gather_ms = stats_.submit_ms = thread_cpu_ms() - begin;
    ++frames_;
}

}  // namespace engine
