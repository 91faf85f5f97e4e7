// The menu scene's reward panels: the daily-reward panel `Reward_Panel` that the main menu's
// DailyReward command opens, with the camera `UI_Camera` the canvas renders through while it
// is open, and its close button (Cross). The calendar, the 24-hour reward and the lucky wheel
// are built into these panels here.
#include "engine/render/camera.h"
#include "game/common/ui_theme.h"
#include "game/frontend/scene/garage_build.h"
#include "game/frontend/scene/menu_wiring.h"
#include "game/rewards/scene/reward_pages.h"

namespace game::garage {

using namespace menu_ui;
using namespace engine::ui::anchors;
using engine::GameObject;
using engine::ui::Vec2;

void build_reward_panels(Build& b) {
    GameObject& camera = b.e.create_object("UI_Camera");
    // Below the showroom camera: it orders the canvas, the showroom camera still draws the scene.
    camera.add_component<engine::Camera>().depth = -5;
    camera.set_active(false);
    b.menu.UI_Camera = &camera;

    GameObject& rewards = b.ui.panel("Reward_Panel", b.canvas, colours::kShade);
    GameObject& frame = b.ui.panel("Frame", rewards, {0, centre_below_banner(860)}, {1500, 860});
    b.ui.text("Title", frame, {0, 360}, {1000, 100}, "Daily Reward", 64);
    build_reward_pages(b.e, b.menu, frame, load_reward_content());
    engine::ui::Button& close =
        b.ui.button("Cross", frame, {-70, -70}, {120, 120}, "X", colours::kWarn, kTopRight);
    close.add_persistent_listener(b.menu, "Mainmenu", "Cross");
    hides(close, rewards);
    rewards.set_active(false);
    b.menu.Reward_Panel = &rewards;
}

}  // namespace game::garage
