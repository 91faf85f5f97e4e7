/*
 * Decides in which frames a texture camera draws and keeps a texture of the right size under its
 * name. The texture is made on demand, and a picture of that name that doesn't fit is replaced.
 */
#include "engine/render/texture_camera.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/render/texture.h"

namespace engine {

bool TextureCamera::due(std::uint64_t frame) const {
    if (every <= 1) return true;
    const auto n = std::uint64_t(every);
    // The phase wraps into 0..every-1, negative ones too: every 3 with phase -1 gives 2, so frames
    // 2, 5, 8.
    return frame % n == std::uint64_t(phase % every + every) % n;
}

const TextureData* TextureCamera::make_texture() {
    if (texture.empty() || width <= 0 || height <= 0) {
        if (!warned_)
            log_warning("render: the texture camera on '" + game_object().name() +
                        "' names no texture or has no size; it draws nothing");
        warned_ = true;
        return nullptr;
    }
    auto& library = engine().system<TextureLibrary>();
    const TextureData* now = library.find(texture);
    if (now && now->drawn && now->width == width && now->height == height) return now;
    auto plain = std::make_shared<TextureData>(width, height, blank);
    plain->repeat = false;
    plain->drawn = true;
    library.add(texture, plain);
    // The raw pointer stays good after `plain` goes because the library now holds a share.
    return plain.get();
}

REGISTER_CLASS(TextureCamera, "TextureCamera") {
    b.field("texture", &TextureCamera::texture)
        .field("width", &TextureCamera::width)
        .field("height", &TextureCamera::height)
        .field("field_of_view", &TextureCamera::field_of_view)
        .field("far_plane", &TextureCamera::far_plane)
        .field("mirrored", &TextureCamera::mirrored)
        .field("every", &TextureCamera::every)
        .field("phase", &TextureCamera::phase);
}

}  // namespace engine
