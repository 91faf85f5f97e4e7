// The city's world props, in the order they are made: the driving screen's gauges and map panel,
// the skies, and what stands along the routes (the toll beacon, the depot gate, the advert
// board, the route markers, the third level's start tip). Each is made in its own file:
// city_gauges.cpp, city_map_panel.cpp, city_skies.cpp, city_roadside.cpp, city_depot.cpp,
// city_start_hint.cpp.
#include "game/career/scene/city_build.h"

namespace game::city {

void build_world_props(Build& b) {
    // On the driving screen's controls, so they show and hide with them and every panel draws
    // over them.
    GameObject* screen = b.g.Controlls ? b.g.Controlls.get() : b.e.find_path("Canvas");
    GameObject* canvas = b.e.find_path("Canvas");
    if (screen && canvas) {
        build_driving_gauges(b, *screen);
        // The open map covers everything, panels included.
        build_map_panel(b, *screen, *canvas);
    }
    build_season_skies(b);
    build_thunderstorm(b);
    GameObject& props = make(b.e, "World_Props");
    build_toll_beacon(b, props);
    build_depot_gate(b, props);
    build_advert_board(b, props);
    build_route_markers(b, props);
    build_start_hint(b, props);
}

}  // namespace game::city
