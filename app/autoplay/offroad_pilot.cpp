/*
 * Gathers what LevelPilot needs to play an off-road level. The route and volumes come from the map
 * content. The root object, completion test, view test and button list come from the loaded scene,
 * so the scene must be open before offroad_rules is called.
 */
#include "app/autoplay/offroad_pilot.h"
#include "game/common/content_dir.h"

#include "game/career/scene/city_content.h"
#include "game/offroad/Gameplay.h"
#include "game/offroad/Player.h"
#include "kit/vehicle/vehicle_kit.h"

namespace app {

namespace {

// Where the level takes the bus over: its stops and drop-offs.
bool offroad_pilot_takes_the_bus(std::string_view tag) {
    return tag.starts_with("animcube") || tag.starts_with("complete");
}

std::optional<kit::SpeedLimit> limit_for(const game::offroad::VolumeLayout& v) {
    if (v.tag == "tollplaza") return kit::SpeedLimit{v.distance, 10, 25, 5};
    // The last figure is half the bridge volume's own length, so a volume 40 long gives 20; the
    // toll plaza uses a fixed 5.
    if (v.tag == "Bridgecam") return kit::SpeedLimit{v.distance, 30, 30, v.length / 2};
    return std::nullopt;
}

}  // namespace

const game::offroad::LevelLayout* offroad_level(int level_no) {
    static const game::offroad::OffroadMap map =
        game::offroad::load_offroad_map(game::content_dir() / "offroad" / "offroad.json");
    return map.level(level_no);
}

std::optional<LevelRules> offroad_rules(engine::Engine& e, int level_no) {
    const game::offroad::LevelLayout* layout = offroad_level(level_no);
    if (!layout) return std::nullopt;
    LevelRules rules;
    rules.route = layout->route;
    for (const auto& v : layout->volumes)
        rules.volumes.push_back(
            {v.tag, v.distance, offroad_pilot_takes_the_bus(v.tag), limit_for(v)});
    engine::Ref<game::Gameplay> g = e.find_object_of_type<game::Gameplay>();
    // With no root, LevelPilot finds no triggers to probe and its volumes never count as entered.
    if (g && std::size_t(level_no) < g->levels.size())
        rules.root = g->levels[std::size_t(level_no)].get();
    rules.completed = [] {
        kit::VehicleController* vehicle = kit::VehicleKit::instance().active_vehicle();
        auto* player = vehicle ? vehicle->game_object().get_component<game::Player>() : nullptr;
        return player && player->complete_p && player->complete_p->active_in_hierarchy();
    };
    // The closure holds its own copy of g because it outlives this call.
    rules.view_on = [g] { return g && g->rcccam && g->rcccam->active_in_hierarchy(); };
    rules.buttons = [&e] {
        // May hold null; LevelPilot::press passes over null and inactive buttons.
        return std::vector<engine::GameObject*>{e.find_path("Canvas/toll_pannel/OK")};
    };
    return rules;
}

}  // namespace app
