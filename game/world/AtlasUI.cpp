/*
 * Chooses the image's sprite once, at start, after looking the name up in the atlas list; changing
 * either field later does not alter the picture.
 */
#include "game/world/AtlasUI.h"

#include <algorithm>

#include "engine/ui/image.h"

namespace game {

// Exact match, case included.
bool SpriteAtlas::has(const std::string& name) const {
    return std::find(sprites.begin(), sprites.end(), name) != sprites.end();
}

void SpriteAtlas::describe(engine::RecordBuilder<SpriteAtlas>& r) {
    r.field("sprites", &SpriteAtlas::sprites);
}

void AtlasUI::start() {
    auto* image = game_object().get_component<engine::ui::Image>();
    // The image must be on this same object.
    if (!image) throw engine::MissingReference("AtlasUI: its object has no image");
    image->sprite = m_SpriteAtlas.has(m_SpriteName) ? m_SpriteName : std::string();
}

REGISTER_CLASS(AtlasUI, "AtlasUI") {
    b.field("m_SpriteAtlas", &AtlasUI::m_SpriteAtlas).field("m_SpriteName", &AtlasUI::m_SpriteName);
}

}  // namespace game
