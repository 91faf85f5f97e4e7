// The GL copies of the TextureLibrary's pictures: uploaded the first time a name is drawn,
// kept until the library replaces or removes that name (checked when its revision changes).
#pragma once

#include "engine/render/gl/gl_api.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/texture.h"

namespace engine::gl {

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Drops the copies whose picture the library no longer holds as it was.
    void sync(const TextureLibrary& library);
    // The texture of that name, 0 when the library has none.
    GLuint get(const TextureLibrary& library, const std::string& name);

private:
    struct Entry {
        std::shared_ptr<const TextureData> source;
        GLuint id = 0;
    };
    std::unordered_map<std::string, Entry> entries_;
    std::uint64_t revision_ = ~std::uint64_t(0);
};

}  // namespace engine::gl
