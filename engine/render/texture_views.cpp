/*
 * Collects the views of the active texture cameras that are due, each with its own draw list, and
 * adds up their cost. A camera passes `due`, then `make_texture`, and its pose and lens become the
 * view point the list is built from. Entries of `views` are refilled in place.
 */
#include "engine/render/texture_views.h"

#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/render/texture.h"
#include "engine/render/texture_camera.h"

namespace engine {

void TextureViews::build(Engine& engine, Renderer& renderer, bool scene_shown,
                         std::vector<TextureView>& views) {
    // Counts even when no scene is shown. The first frame is 1, so a camera with every 2 and phase
    // 0 first draws in the second.
    ++frame_;
    std::size_t used = 0;
    if (scene_shown) {
        for (Behaviour* b : engine.behaviours()) {
            if (typeid(*b) != typeid(TextureCamera) || !b->is_active_and_enabled()) continue;
            auto* camera = static_cast<TextureCamera*>(b);
            if (!camera->due(frame_)) continue;
            const TextureData* target = camera->make_texture();
            if (!target) continue;
            if (used == views.size()) views.emplace_back();
            TextureView& view = views[used++];
            view.texture = camera->texture;
            ViewPoint point;
            point.eye = camera->transform().position();
            point.rotation = camera->transform().rotation();
            point.field_of_view = camera->field_of_view;
            point.far_plane = camera->far_plane;
            point.mirrored = camera->mirrored;
            point.top_row_first = true;
            point.shadows = point.local_lights = point.transparent = false;
            point.hidden_texture = camera->texture;
            builder_.build_view(engine, renderer, point, target->width, target->height, view.list);
        }
    }
    // Drops entries left from a frame with more views, which would otherwise still be counted and
    // drawn.
    views.resize(used);
}

FrameStats counts(const std::vector<TextureView>& views) {
    FrameStats sum;
    for (const TextureView& v : views) {
        FrameStats s = v.list.counts();
        sum.draw_calls += s.draw_calls;
        sum.triangles += s.triangles;
    }
    return sum;
}

}  // namespace engine
