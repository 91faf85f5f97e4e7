#include "app/autoplay/career_pilot.h"
#include "game/common/content_dir.h"

#include "game/career/Mode1Gameplay.h"
#include "kit/vehicle/vehicle_kit.h"

namespace app {

namespace {

// Where the level takes the bus over: its stops and its drop-off point.
bool city_pilot_takes_the_bus(std::string_view tag) {
    return tag.starts_with("PickCube") || tag.starts_with("CmpCube");
}

// How slowly to pass what stands across the road, km/h.
std::optional<kit::SpeedLimit> limit_for(std::string_view tag, float distance) {
    if (tag.starts_with("Barrier")) return kit::SpeedLimit{distance, 15, 20, 25};
    if (tag == "tollplaza") return kit::SpeedLimit{distance, 10, 25, 5};
    return std::nullopt;
}

game::Mode1Gameplay* level() {
    return game::Mode1Gameplay::instance.get().get();
}

}  // namespace

const game::city::LevelLayout* career_level(int level_no) {
    static const game::city::CityMap map =
        game::city::load_city_map(game::content_dir() / "career" / "city.json");
    return map.level(level_no);
}

std::optional<LevelRules> career_rules(engine::Engine& e, int level_no) {
    const game::city::LevelLayout* layout = career_level(level_no);
    if (!layout) return std::nullopt;
    LevelRules rules;
    rules.route = layout->route;
    for (const auto& t : layout->triggers)
        rules.volumes.push_back(
            {t.tag, t.distance, city_pilot_takes_the_bus(t.tag), limit_for(t.tag, t.distance)});
    if (game::Mode1Gameplay* g = level(); g && std::size_t(level_no) < g->Levels.size())
        rules.root = g->Levels[std::size_t(level_no)].get();
    rules.completed = [] {
        game::Mode1Gameplay* g = level();
        return g && g->Comp_Panel && g->Comp_Panel->active_in_hierarchy();
    };
    // The toll plaza's OK is looked up again only once the one found is gone.
    rules.buttons = [&e, ok = engine::Ref<engine::GameObject>()]() mutable {
        if (!ok) ok = e.find_path("Canvas/Toll_Panel/OK");
        std::vector<engine::GameObject*> shown = {ok.get()};
        kit::VehicleController* bus = kit::VehicleKit::instance().active_vehicle();
        if (game::Mode1Gameplay* g = level(); g && bus && !bus->engine_running())
            shown.push_back(g->Engine_Button1.get());
        return shown;
    };
    return rules;
}

}  // namespace app
