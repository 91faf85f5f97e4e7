// What stands beside the city's routes: the board advertising another of the studio's games, the
// markers along the selected level's route for the people who lay out levels, and the beacon on
// the toll plaza's roof.
#include "engine/physics/collider.h"
#include "engine/render/mesh_shapes.h"
#include "game/career/scene/city_build.h"
#include "game/career/scene/city_look.h"
#include "game/world/Billboard.h"
#include "game/world/Button1.h"
#include "game/world/NextCheckpoint.h"
#include "game/world/Rotatecamera.h"
#include "game/world/Waypointsys.h"
#include "game/world/texture_offset.h"

namespace game::city {

// A board on the pavement beside the first stretch of each level's route advertising another of
// the studio's games: its face scrolls, turns to the camera, and a press on it opens the store
// page (the content's cross-promotion address).
void build_advert_board(Build& b, GameObject& root) {
    if (b.map.cross_promotion_url.empty()) return;
    auto& face = make(b.e, "Advert_Material", &root).add_component<engine::Material>();
    face.name = "Advert";
    face.main_texture = "advert_stripes";
    face.enable_keyword("_EMISSION");
    auto& texture = b.e.system<engine::TextureLibrary>();
    if (!texture.find("advert_stripes")) {
        auto stripes = std::make_shared<engine::TextureData>(64, 64);
        const engine::Color bands[] = {{0.95f, 0.35f, 0.2f}, {1, 0.8f, 0.2f}, {0.2f, 0.6f, 0.95f}};
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) stripes->set(x, y, bands[((x + y) / 11) % 3]);
        texture.add("advert_stripes", std::move(stripes));
    }
    const LevelLayout* layout = b.map.level(b.level_no);
    if (!layout || layout->route.size() < 2) return;
    Route route(layout->route, b.map);
    RoutePoint p = route.at(38);
    Vec3 at = p.position + right_of(p.forward) * (p.width / 2 + 4);
    GameObject& board = make(b.e, "Advert_Board", &root, at, facing(p.forward));
    box_prop(b, "Pole", board, {0, 0, 0}, {0.3f, 3, 0.3f}, b.palette.lamp);
    GameObject& panel = make(b.e, "Panel", &board, {0, 3, 0});
    box(panel, {4, 2.4f, 0.3f}, {0, 1.2f, 0});
    GameObject& picture = make(b.e, "Picture", &panel, {0, 1.2f, 0});
    picture.transform().set_local_scale({4, 2.4f, 1});
    draw(picture, "quad", &face);
    picture.add_component<Billboard>();
    auto& scroll = board.add_component<texture_offset>();
    scroll.ThisMat = &face;
    scroll.y = true;
    scroll.speed = 0.1f;
    auto& link = board.add_component<Button1>();
    link.button = &panel;
    link.address = b.map.cross_promotion_url;
}

// Markers along the selected level's route for the people who lay out levels (its corners), and
// between its checkpoints the marker that knows both.
void build_route_markers(Build& b, GameObject& root) {
    const LevelLayout* layout = b.map.level(b.level_no);
    if (!layout) return;
    GameObject& markers = make(b.e, "Route_Markers", &root);
    for (std::size_t i = 0; i < layout->route.size(); ++i) {
        auto& w = make(b.e, indexed("Waypoint", int(i)), &markers, layout->route[i])
                      .add_component<Waypointsys>();
        w.color = {1, 0.6f, 0.1f, 1};
        w.radius = 1.5f;
        w.iconName = "corner";
    }
    if (b.g.Levels.size() <= std::size_t(b.level_no) || !b.g.Levels[std::size_t(b.level_no)])
        return;
    std::vector<GameObject*> checkpoints;
    for (engine::Transform* c : b.g.Levels[std::size_t(b.level_no)]->transform().children())
        if (c->game_object().compare_tag("CheckpointM1")) checkpoints.push_back(&c->game_object());
    for (std::size_t i = 0; i + 1 < checkpoints.size(); ++i) {
        Vec3 mid =
            (checkpoints[i]->transform().position() + checkpoints[i + 1]->transform().position()) *
            0.5f;
        auto& between = make(b.e, indexed("Next_Checkpoint", int(i)), &markers, mid)
                            .add_component<NextCheckpoint>();
        between.PreviusCheckpoint = checkpoints[i];
        between.NxtCheckpoint = checkpoints[i + 1];
    }
}

// A beacon turning on the toll plaza's roof.
void build_toll_beacon(Build& b, GameObject& root) {
    if (!b.map.toll_plaza) return;
    const TollPlazaLayout& t = *b.map.toll_plaza;
    GameObject& beacon =
        make(b.e, "Toll_Beacon", &root, t.position + Vec3{0, t.booth_size.y + 1.6f, 0});
    GameObject& lamp = make(b.e, "Lamp", &beacon, {0.6f, 0, 0});
    lamp.transform().set_local_scale({0.8f, 0.5f, 0.4f});
    draw(lamp, "box_base", b.palette.indicator);
    beacon.add_component<Rotatecamera>().rotationSpeed = 120;
}

}  // namespace game::city
