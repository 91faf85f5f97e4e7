/*
 * Keeps a material's shader keywords and float properties in ordered containers that are searched
 * by string_view without building a string. Only the fields registered at the end are described to
 * the registry; keywords and floats are set through the methods.
 */
#include "engine/render/material.h"

#include "engine/core/registry.h"

namespace engine {

void TextureOffset::describe(RecordBuilder<TextureOffset>& r) {
    r.field("x", &TextureOffset::x).field("y", &TextureOffset::y);
}

void Material::enable_keyword(std::string_view keyword) {
    // Enabling a keyword twice leaves one entry, so a single disable removes it.
    keywords_.emplace(keyword);
}

void Material::disable_keyword(std::string_view keyword) {
    if (auto it = keywords_.find(keyword); it != keywords_.end()) keywords_.erase(it);
}

bool Material::is_keyword_enabled(std::string_view keyword) const {
    return keywords_.find(keyword) != keywords_.end();
}

void Material::set_float(std::string_view property, float value) {
    // Searching first means a string is built only for a property that is new.
    if (auto it = floats_.find(property); it != floats_.end())
        it->second = value;
    else
        floats_.emplace(property, value);
}

float Material::get_float(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

bool Material::has_float(std::string_view property) const {
    return floats_.find(property) != floats_.end();
}

REGISTER_CLASS(Material, "Material") {
    b.field("name", &Material::name)
        .field("color", &Material::color)
        .field("main_texture", &Material::main_texture)
        .field("main_texture_offset", &Material::main_texture_offset);
}

}  // namespace engine
