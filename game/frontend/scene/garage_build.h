// What the parts of the menu scene's builder share: the build in progress (engine, the main
// menu being filled, its canvas, the front end's settings). Each part creates its objects, named
// after the fields they fill, and fills them:
//   garage_scene.cpp     the order of the parts; main panel, settings, exit dialog, loading panels
//   garage_showroom.cpp  the showroom (floor, lights, four buses, orbit camera) and the garage
//   panel garage_profile.cpp   the first-run panels (privacy, avatar and name, flag) and the
//   profile editor garage_rewards.cpp   the reward panels and the camera the canvas renders through
//   while open
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/ui_maker.h"
#include "game/common/ui_theme.h"
#include "game/frontend/Mainmenu.h"
#include "game/frontend/scene/frontend_content.h"

namespace game::garage {

struct Build {
    engine::Engine& e;
    Mainmenu& menu;
    engine::GameObject& canvas;
    const frontend::FrontendContent& content;
    engine::GameObject* player_card = nullptr;  // on the main panel: the profile editor's display
    engine::GameObject* driver_card = nullptr;  // on the garage panel: the profile manager's
    engine::ui::UiMaker ui = ui_maker(e);
};

void build_main_panel(Build& b);
void build_showroom(Build& b);
void build_garage_panel(Build& b);
void build_profile(Build& b);
void build_reward_panels(Build& b);
void build_dialogs(Build& b);

}  // namespace game::garage
