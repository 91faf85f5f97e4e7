// The city's map panel: the map button beside the cash opens the city's map over the whole
// screen (the street grid and the ring road in grey on green, the level's route in orange);
// closing it brings back the driving view and the button. The live minimap in the corner is
// city_minimap.cpp's.
#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "game/career/scene/city_build.h"
#include "game/career/scene/city_screen_parts.h"
#include "game/world/AtlasUI.h"
#include "game/world/LargeMap.h"

namespace game::city {

namespace {

namespace ui = engine::ui;

// The city's map as a picture: the street grid and the ring road in grey on green, the level's
// route in orange.
void add_map_texture(Build& b) {
    auto& textures = b.e.system<engine::TextureLibrary>();
    constexpr int kSize = 512;  // 3.5 m a texel: a street is four or five
    float half = b.map.ground ? b.map.ground->size / 2 : 700;
    auto picture =
        std::make_shared<engine::TextureData>(kSize, kSize, engine::Color{0.42f, 0.62f, 0.36f});
    picture->repeat = false;
    auto pixel = [&](float x, float z) {
        return std::pair{int((x + half) / (2 * half) * kSize),
                         int((half - z) / (2 * half) * kSize)};
    };
    auto line = [&](Vec3 a, Vec3 c, float width, engine::Color colour) {
        float length = (c - a).length();
        int steps = std::max(1, int(length / (2 * half) * kSize * 2));
        int reach = std::max(1, int(width / (2 * half) * kSize / 2));
        for (int i = 0; i <= steps; ++i) {
            Vec3 p = a + (c - a) * (float(i) / float(steps));
            auto [px, py] = pixel(p.x, p.z);
            picture->fill(px - reach, py - reach, px + reach + 1, py + reach + 1, colour);
        }
    };
    const engine::Color road{0.55f, 0.55f, 0.58f}, route{1, 0.55f, 0.1f};
    // The streets run out to the ring road.
    float reach = b.map.ring ? b.map.ring->at : half;
    if (b.map.grid)
        for (float at : b.map.grid->lines) {
            line({at, 0, -reach}, {at, 0, reach}, b.map.grid->street_width, road);
            line({-reach, 0, at}, {reach, 0, at}, b.map.grid->street_width, road);
        }
    if (b.map.ring) {
        float r = b.map.ring->at;
        Vec3 corners[] = {{-r, 0, -r}, {r, 0, -r}, {r, 0, r}, {-r, 0, r}};
        for (int i = 0; i < 4; ++i) line(corners[i], corners[(i + 1) % 4], b.map.ring->width, road);
    }
    if (const LevelLayout* l = b.map.level(b.level_no))
        for (std::size_t i = 0; i + 1 < l->route.size(); ++i)
            line(l->route[i], l->route[i + 1], 14, route);
    textures.add("city_map", std::move(picture));

    auto icon = std::make_shared<engine::TextureData>(32, 32, engine::Color{0, 0, 0, 0});
    icon->repeat = false;
    for (int y = 6; y < 26; ++y)
        for (int x = 4; x < 28; ++x)
            icon->set(x, y,
                      (x / 8 + y / 7) % 2 ? engine::Color{0.95f, 0.95f, 0.9f}
                                          : engine::Color{0.4f, 0.75f, 0.45f});
    textures.add("icon_map", std::move(icon));
}

}  // namespace

// The map button beside the cash opens the city's map over the whole screen; closing it brings
// back the driving view and the button.
void build_map_panel(Build& b, GameObject& screen, GameObject& canvas) {
    add_map_texture(b);
    GameObject& parts = b.ui.stretched("Map_Parts", screen);
    ui::Button& open =
        plain_button(b, parts, "Map_Button", "", {-505, 475}, {120, kSmallestTap}, ui::kTopLeft);
    GameObject& icon = b.ui.element("Icon", open.game_object(), {0, 0}, {56, 56});
    icon.add_component<ui::Image>().raycast_target = false;
    auto& atlas = icon.add_component<AtlasUI>();
    atlas.m_SpriteAtlas.sprites = {"icon_map"};
    atlas.m_SpriteName = "icon_map";

    // The whole screen, any aspect.
    GameObject& map = b.ui.panel("Large_Map", canvas, {0.05f, 0.08f, 0.12f, 1});
    // Whole on a phone's canvas, 844 units high.
    b.ui.element("Picture", map, {0, 0}, {800, 800}).add_component<ui::Image>().sprite = "city_map";
    map.set_active(false);
    ui::Button& close = plain_button(b, canvas, "Close_Map", "Close map", {760, 470},
                                     {260, kSmallestTap}, ui::kTopRight);
    close.game_object().set_active(false);

    auto& controller = make(b.e, "Large_Map_Controller", &canvas).add_component<LargeMap>();
    controller.map = &map;
    controller.mainCamera = b.g.Rcc_Cam;
    controller.mapParts = &parts;
    controller.closeMapButton = &close.game_object();
    open.add_persistent_listener(controller, "LargeMap", "ShowMapButton");
    close.add_persistent_listener(controller, "LargeMap", "CloseMapButton");
}

}  // namespace game::city
