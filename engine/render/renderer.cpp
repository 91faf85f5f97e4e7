/*
 * Validates quality levels, passes each frame to the backend if one is set, and finds the drawing
 * camera by scanning the engine's behaviours anew on each call.
 */
#include "engine/render/renderer.h"

#include "engine/core/log.h"

namespace engine {

void Renderer::set_quality_level(int level) {
    // Keeps quality_level_ a valid index, since quality_level_name() reads the array unchecked.
    if (level < 0 || level >= int(kQualityLevelNames.size())) {
        log_error("render: quality level " + std::to_string(level) +
                  " does not exist (0 to 5); it stays " + std::to_string(quality_level_));
        return;
    }
    quality_level_ = level;
}

void Renderer::render() {
    if (backend_) backend_->draw_frame(engine_, *this);
}

Camera* Renderer::drawing_camera() const {
    Camera* best = nullptr;
    for (Behaviour* b : engine_.behaviours()) {
        auto* camera = dynamic_cast<Camera*>(b);
        // Strictly greater keeps the earlier of equals: depths 0, 2, 2 give the second camera.
        if (camera && camera->is_active_and_enabled() && (!best || camera->depth > best->depth))
            best = camera;
    }
    return best;
}

}  // namespace engine
