// The off-road level scene: its registration under both names and the order of its parts.
#include "game/offroad/scene/offroad_scene.h"

#include <string>

#include "game/common/content_dir.h"
#include "game/core/play_selection.h"
#include "game/core/scene_names.h"
#include "game/offroad/scene/offroad_build.h"

namespace game {

namespace offroad {

// Every bus's Player gets the scene's fields the parts filled on the first one.
void share_player_fields(Build& b) {
    const Player& first = b.player();
    for (Player* p : b.players)
        if (p != &first) static_cast<PlayerScene&>(*p) = first;
}

}  // namespace offroad

void build_offroad_scene(engine::Engine& engine, const std::filesystem::path& map_file) {
    const offroad::OffroadMap map = offroad::load_offroad_map(map_file);
    const offroad::Ground ground(map);
    Gameplay& controller = engine.create_object("Gameplay").add_component<Gameplay>();
    // A level number the scene has no level for is the controller's to report; the builder
    // dresses the first level's views then.
    int level_no = PlaySelection::LevelNO;
    if (level_no < 0 || level_no >= offroad::kLevels) level_no = 0;
    offroad::Build b{engine, map, ground, controller, level_no, PlaySelection::_index, {}};
    // The world first: every prop draws with its materials. Buses before levels and views: the
    // levels' markers and walkers and the rig fill the buses' Player fields.
    const std::filesystem::path& f = map_file;
    parts::build_from(f, "terrain, hills, rivers, trees, rocks, traffic", [&] {
        offroad::build_world(b);
        offroad::build_world_props(b);
    });
    if (map.terrain) controller.ground_half_size = map.terrain->size / 2;
    offroad::build_buses(b);
    parts::build_from(f, "levels", [&] {
        offroad::build_levels(b);
        offroad::build_lamps(b);
        offroad::build_views(b);
    });
    offroad::build_audio(b);
    offroad::build_ui(b);
    offroad::share_player_fields(b);
}

void build_offroad_scene(engine::Engine& engine) {
    build_offroad_scene(engine, content_dir() / "offroad" / "offroad.json");
}

void register_offroad_scene(engine::SceneCatalog& catalog) {
    catalog.add({std::string(scenes::OffRoad)}, scenes::kOffRoad,
                [](engine::Engine& e) { build_offroad_scene(e); });
    catalog.add({std::string(scenes::Gameplay2)}, scenes::kGameplay2,
                [](engine::Engine& e) { build_offroad_scene(e); });
}

}  // namespace game
