// The city level scene: its registration and the order in which its parts are built.
#include "game/career/scene/city_scene.h"
#include "game/common/content_dir.h"

#include <string>

#include "game/career/scene/city_build.h"
#include "game/core/play_selection.h"
#include "game/core/scene_names.h"

namespace game {

void build_city_scene(engine::Engine& engine, const std::filesystem::path& map_file) {
    const city::CityMap map = city::load_city_map(map_file);
    Mode1Gameplay& controller =
        engine.create_object("Mode1Gameplay").add_component<Mode1Gameplay>();
    city::Build b{engine, map, controller, PlaySelection::LevelNO, PlaySelection::_index, {}};
    // Materials first: every prop draws with them. Levels before views and buses: the cameras
    // and the buses' first pose stand on level markers.
    const std::filesystem::path& f = map_file;
    city::build_materials(b);
    parts::build_from(f,
                      "ground, grid, ring, rough_track, toll_plaza, barriers, buildings, traffic",
                      [&] { city::build_map(b); });
    parts::build_from(f, "levels", [&] { city::build_levels(b); });
    city::build_buses(b);
    parts::build_from(f, "levels", [&] { city::build_views(b); });
    city::build_audio(b);
    city::build_ui(b);
    city::build_world_props(b);
    city::build_minimap(b);
    city::build_road_arrows(b);
    city::build_lamps(b);
    city::apply_render_settings(b);
}

void build_city_scene(engine::Engine& engine) {
    build_city_scene(engine, content_dir() / "career" / "city.json");
}

void register_city_scene(engine::SceneCatalog& catalog) {
    catalog.add({std::string(scenes::Gameplay), std::string(scenes::GamePlay)}, scenes::kGameplay,
                [](engine::Engine& e) { build_city_scene(e); });
}

}  // namespace game
