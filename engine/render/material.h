// A material: how a surface or the sky is drawn - a colour, a main texture (by name) and its
// offset, a set of shader keywords ("_EMISSION") and named float properties ("_Rotation"). A
// material is a component on an object, so behaviours reference it like any other component
// (`Ref<Material>`, lists of them) and scenario files name it by that object. Renderers and the
// render settings share the material they point at: a change shows everywhere it is used.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/render/color.h"

namespace engine {

// A texture's offset in texture coordinates.
struct TextureOffset {
    float x = 0, y = 0;
    constexpr bool operator==(const TextureOffset&) const = default;
    static void describe(RecordBuilder<TextureOffset>& r);
};

class Material final : public Component {
public:
    std::string name;
    Color color;
    std::string main_texture;  // empty: none
    TextureOffset main_texture_offset;

    void enable_keyword(std::string_view keyword);
    void disable_keyword(std::string_view keyword);
    bool is_keyword_enabled(std::string_view keyword) const;
    const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

    void set_float(std::string_view property, float value);
    // The property's value; 0 when it was never set.
    float get_float(std::string_view property) const;
    bool has_float(std::string_view property) const;

private:
    std::set<std::string, std::less<>> keywords_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
