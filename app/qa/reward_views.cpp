// QA views of the reward panels, for screenshots and for looking at them in the window: each
// builds a game scene as usual and, one frame after it started, opens one panel as a player would
// reach it (the first-run privacy panel, if the save has not passed it, is put aside).
//   RewardDaily        the menu's daily-reward panel on its 24-hour page
//   RewardDailyClaimed the same just after the first day's claim
//   RewardCalendar     the same panel on the calendar page
//   RewardCalendarClaimed  the same just after the first day's claim
//   RewardWheel        the same panel on the lucky wheel, a spin running
//   RewardTicketsLevel the level selection's ticket sale
//   RewardTicketsCity  the city level's ticket sale (the completion panel's Replay)
#include <string>
#include <vector>

#include "app/scenes.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "game/career/scene/city_scene.h"
#include "game/frontend/Mainmenu.h"
#include "game/frontend/scene/frontend_scenes.h"
#include "game/rewards/Spinner.h"

namespace app {

namespace {

// Presses the listed buttons (object paths) and shows the listed objects, one frame after the
// scene started, then starts a spin if a wheel is up.
class RewardViewOpener : public engine::Behaviour {
public:
    std::vector<std::string> presses, shows, hides;
    bool spin = false;

    void start() override { start_sequence(open(), "Open"); }

    engine::Sequence open() {
        co_await engine::next_frame();
        engine::Engine& e = engine();
        for (const std::string& path : hides)
            if (engine::GameObject* o = e.find_path(path)) o->set_active(false);
        for (const std::string& path : shows)
            if (engine::GameObject* o = e.find_path(path)) o->set_active(true);
        // A frame after each press: what it showed starts before the next press.
        for (const std::string& path : presses) {
            if (engine::GameObject* o = e.find_path(path))
                if (auto* b = o->get_component<engine::ui::Button>()) b->on_click.invoke(path);
            co_await engine::next_frame();
        }
        if (!spin) co_return;
        co_await engine::next_frame();
        if (game::Spinner* wheel = game::Spinner::Instance.get().get()) wheel->StartSpin();
    }
};

void open_reward_page(engine::Engine& e, const char* tab, bool spin, const char* claim = nullptr) {
    game::build_garage_scene(e);
    auto& opener = e.create_object("RewardViewOpener").add_component<RewardViewOpener>();
    opener.hides = {"Canvas/Privacy_Panel", "Canvas/Avatar_Panel", "Canvas/Flag_Panel"};
    const std::string frame = "Canvas/Reward_Panel/Frame/";
    opener.presses = {"Canvas/mainP/DailyReward", frame + tab};
    if (claim) opener.presses.push_back(frame + claim);
    opener.spin = spin;
}

void register_reward_views(engine::SceneCatalog& catalog) {
    catalog.add({"RewardDaily"}, -1,
                [](engine::Engine& e) { open_reward_page(e, "Timer24hrs_Page_Tab", false); });
    catalog.add({"RewardDailyClaimed"}, -1, [](engine::Engine& e) {
        open_reward_page(e, "Timer24hrs_Page_Tab", false, "Timer24hrs_Page/ClaimButton[0]");
    });
    catalog.add({"RewardCalendarClaimed"}, -1, [](engine::Engine& e) {
        open_reward_page(e, "Calendar_Page_Tab", false, "Calendar_Page/claimButton");
    });
    catalog.add({"RewardCalendar"}, -1,
                [](engine::Engine& e) { open_reward_page(e, "Calendar_Page_Tab", false); });
    catalog.add({"RewardWheel"}, -1,
                [](engine::Engine& e) { open_reward_page(e, "Spinner_Page_Tab", true); });
    catalog.add({"RewardTicketsLevel"}, -1, [](engine::Engine& e) {
        game::build_level_selection_scene(e);
        auto& opener = e.create_object("RewardViewOpener").add_component<RewardViewOpener>();
        opener.shows = {"Canvas/level_pannel", "Canvas/Ticket_Panel"};
    });
    catalog.add({"RewardTicketsCity"}, -1, [](engine::Engine& e) {
        game::build_city_scene(e);
        auto& opener = e.create_object("RewardViewOpener").add_component<RewardViewOpener>();
        opener.shows = {"Canvas/Comp_Panel", "Canvas/Ticket_Panel"};
    });
}

const SceneRegistration reward_views_registration(register_reward_views);

}  // namespace

}  // namespace app
