// Textures the renderer samples: RGBA8 pictures on the CPU, named, held by the TextureLibrary
// system. A material's main texture and a UI image's sprite are names looked up here. The game
// generates its textures (asphalt, lane markings, window rows, liveries, the sky, flags and
// avatars) or loads them from content, and adds them before they are first drawn. A texture is
// immutable once added: the drawing backend uploads it once and keeps it until the name is
// replaced or removed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/color.h"

namespace engine {

struct TextureData {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first
    bool repeat = true;              // wrap (tiled road markings) or clamp (sprites)
    bool smooth = true;              // linear filtering and mipmaps, else nearest
    // A one-colour picture (an icon): only its alpha counts. A UI image draws it from the glyph
    // atlas in the image's colour, so it shares the text's draw call; it must then be smaller
    // than the atlas (draw_list.h) on each side, or it draws as the image's plain colour.
    bool coverage = false;
    // Texels at each edge that a UI image keeps unstretched (a nine-part picture: a box with
    // rounded corners at any size); 0 stretches the whole picture.
    int slice = 0;
    // Drawn into by a texture camera (texture_camera.h): the GL copy is the camera's picture,
    // smooth without mipmaps; `rgba` is only what shows before its first draw.
    bool drawn = false;

    TextureData() = default;
    TextureData(int w, int h, Color fill = {});
    // The texel at (x, y), x to the right and y down from the top-left corner.
    void set(int x, int y, Color c);
    // The texels from (x0, y0) up to but not including (x1, y1); what lies outside is left out.
    void fill(int x0, int y0, int x1, int y1, Color c);
    Color get(int x, int y) const;
    // Whether it has a size and the bytes for it (a malformed one draws as no texture).
    bool usable() const;
};

class TextureLibrary final : public EngineSystem {
public:
    explicit TextureLibrary(Engine&) {}

    // Adds or replaces the texture of that name; `revision()` grows so backends re-upload it.
    void add(std::string name, std::shared_ptr<const TextureData> texture);
    void remove(std::string_view name);
    // nullptr when there is none (the renderer then draws with the colour alone).
    const TextureData* find(std::string_view name) const;
    std::shared_ptr<const TextureData> find_shared(std::string_view name) const;
    std::uint64_t revision() const { return revision_; }

private:
    std::map<std::string, std::shared_ptr<const TextureData>, std::less<>> textures_;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
