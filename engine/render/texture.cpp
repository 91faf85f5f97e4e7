#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::uint8_t to_byte(float channel) {
    return std::uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

}  // namespace

TextureData::TextureData(int w, int h, Color fill)
    : width(std::max(0, w)), height(std::max(0, h)), rgba(std::size_t(width) * height * 4) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) set(x, y, fill);
}

void TextureData::set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    p[0] = to_byte(c.r);
    p[1] = to_byte(c.g);
    p[2] = to_byte(c.b);
    p[3] = to_byte(c.a);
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
