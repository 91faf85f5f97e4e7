// QA views of the reward panels, for screenshots and for looking at them in the window: each
// builds a game scene as usual and opens one panel at once, as a player would find it.
//   RewardTicketsCity  the city level's ticket sale (the completion panel's Replay)
#include "app/scenes.h"
#include "engine/core/engine.h"
#include "game/scenes/city_scene.h"

namespace app {

namespace {

void open(engine::Engine& e, const char* path) {
    if (engine::GameObject* o = e.find_path(path)) o->set_active(true);
}

void build_city_tickets(engine::Engine& e) {
    game::build_city_scene(e);
    open(e, "Canvas/Comp_Panel");
    open(e, "Canvas/Ticket_Panel");
}

void register_reward_views(engine::SceneCatalog& catalog) {
    catalog.add({"RewardTicketsCity"}, -1, build_city_tickets);
}

const SceneRegistration registration(register_reward_views);

}  // namespace

}  // namespace app
