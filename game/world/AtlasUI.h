// A UI picture cut from a sprite atlas: when it starts, the image on its object shows the sprite
// `m_SpriteName` of `m_SpriteAtlas`, or no sprite when the atlas has none of that name.
#pragma once

#include <string>
#include <vector>

#include "engine/core/registry.h"

namespace game {

// The sprites packed into one atlas texture, by name.
struct SpriteAtlas {
    std::vector<std::string> sprites;

    bool has(const std::string& name) const;
    static void describe(engine::RecordBuilder<SpriteAtlas>& r);
};

class AtlasUI : public engine::Behaviour {
public:
    SpriteAtlas m_SpriteAtlas;
    std::string m_SpriteName;

    void start() override;
};

}  // namespace game
