/*
 * Writes and reads RGBA8 pixels in memory and keeps finished pictures by name. The constructor and
 * `set` both go through `fill`, which clips, so writes outside the picture are dropped; reads
 * there give transparent black. The library shares ownership of its pictures and counts changes in
 * `revision_`.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Clamps, then rounds to the nearest: 0.5 gives 127.5, so 128, and 1.7 gives 255.
std::uint8_t to_byte(float channel) {
    return std::uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

}  // namespace

// A negative size becomes 0. `rgba` is sized from the clamped members, which works because they
// are declared before it.
TextureData::TextureData(int w, int h, Color fill_colour)
    : width(std::max(0, w)), height(std::max(0, h)), rgba(std::size_t(width) * height * 4) {
    fill(0, 0, width, height, fill_colour);
}

void TextureData::set(int x, int y, Color c) {
    fill(x, y, x + 1, y + 1, c);
}

void TextureData::fill(int x0, int y0, int x1, int y1, Color c) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    const std::uint8_t texel[4] = {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            std::copy_n(texel, 4, &rgba[(std::size_t(y) * width + x) * 4]);
}

Color TextureData::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void TextureLibrary::add(std::string name, std::shared_ptr<const TextureData> texture) {
    textures_[std::move(name)] = std::move(texture);
    ++revision_;
}

void TextureLibrary::remove(std::string_view name) {
    // Removing an unknown name leaves the revision alone.
    if (auto it = textures_.find(name); it != textures_.end()) {
        textures_.erase(it);
        ++revision_;
    }
}

bool TextureData::usable() const {
    return width > 0 && height > 0 && rgba.size() >= std::size_t(width) * std::size_t(height) * 4;
}

const TextureData* TextureLibrary::find(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

std::shared_ptr<const TextureData> TextureLibrary::find_shared(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

}  // namespace engine
