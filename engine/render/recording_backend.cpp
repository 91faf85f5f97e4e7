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
    stats_ = list_.counts();
    stats_.gather_ms = stats_.submit_ms = thread_cpu_ms() - begin;
    ++frames_;
}

}  // namespace engine
