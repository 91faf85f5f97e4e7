// The career's bus behaviour and level controller on a small fixture: a controller with the few
// objects a case needs and one bus, driven by contacts and commands as in play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/statics.h"
#include "engine/render/particle_burst.h"
#include "game/career/Mode1Gameplay.h"
#include "game/career/Mode1Player.h"
#include "game/core/play_selection.h"
#include "kit/analytics/analytics.h"
#include "kit/vehicle/city_bus.h"
#include "kit/vehicle/vehicle_controller.h"

namespace {

using engine::GameObject;

// Builds a new engine for every case, with two tiny scenes, a level controller on an inactive
// object and one bus, then wires controller and bus to each other. A case sets the level number or
// bus index in PlaySelection, acts through touch() or a direct call on the controller, and reads
// the outcome from the store, the recorded analytics, the vehicle or the active scene. The
// selection is static and so belongs to no engine, which is why statics are reset on both sides of
// a case.
class Career : public ::testing::Test {
protected:
    Career() {
        engine::reset_statics();
        e.scenes().add({"Garage"}, 2, [](engine::Engine& en) { en.create_object("Menu"); });
        // The scene answers to either spelling; the first name is the one that
        // active_scene().name() gives in the cases below.
        e.scenes().add({"Gameplay", "GamePlay"}, 4,
                       [](engine::Engine& en) { en.create_object("City"); });
        // The controller sits on an inactive object so that its level start does not run.
        GameObject& holder = e.create_object("Controller");
        holder.set_active(false);
        game = &holder.add_component<game::Mode1Gameplay>();
        game->Checkpoint_Sound =
            &e.create_object("Checkpoint_Sound").add_component<engine::AudioSource>();
        game->Ad_Panel = &e.create_object("Ad_Panel");
        game->Comp_Panel = &e.create_object("Comp_Panel");
        GameObject& bus_object = kit::build_city_bus(e, "Bus");
        bus_object.set_tag("Player");
        // A list with one entry, so 0 is its only valid index here. The speed preset case
        // lengthens it before it selects a higher one.
        game->Bus_Player = {&bus_object};
        game->Coins = {&bus_object.add_component<engine::ParticleBurst>()};
        bus = &bus_object.add_component<game::Mode1Player>();
        bus->gameplay = game;
        game->player = {bus};
    }
    // A destructor's body runs before the members are destroyed, so statics are cleared while the
    // engine and its objects still exist.
    ~Career() override { engine::reset_statics(); }

    // The tag doubles as the object's name, which lets a case look for the trigger afterwards with
    // e.find(). One frame runs after the contact, so results are read a frame later and not in the
    // middle of the contact.
    void touch(const std::string& tag) {
        GameObject& trigger = e.create_object(tag);
        trigger.set_tag(tag);
        e.send_contact(bus->game_object(), engine::ContactKind::trigger_enter,
                       engine::Contact{nullptr, &trigger, trigger.tag()});
        e.frame();
    }
    // Names only, in the order they were recorded, so comparing the whole list checks order and
    // count together.
    std::vector<std::string> events() {
        std::vector<std::string> out;
        for (const auto& ev : e.system<kit::Analytics>().recorded()) out.push_back(ev.name);
        return out;
    }

    // Owns every object of the fixture; the two pointers below only borrow from it.
    engine::Engine e;
    game::Mode1Gameplay* game = nullptr;
    game::Mode1Player* bus = nullptr;
};

TEST_F(Career, CheckpointsPayFiftyEachAndNameOnlyTheFirstFour) {
    game::PlaySelection::LevelNO = 3;
    // Five contacts pay 5 x 50 = 250, but only four events are logged: the fifth pays in silence.
    // LevelNO counts from 0 and the event names from 1, hence LVL4 for 3.
    for (int i = 0; i < 5; ++i) touch("CheckpointM1");
    EXPECT_EQ(e.store().get_int("TotalCash"), 250);
    EXPECT_EQ(bus->a, 5);
    EXPECT_EQ(events(),
              (std::vector<std::string>{"New_Event_N0_52_LVL4_CP1", "New_Event_N0_53_LVL4_CP2",
                                        "New_Event_N0_54_LVL4_CP3", "New_Event_N0_55_LVL4_CP4"}));
    EXPECT_EQ(e.find("CheckpointM1"), nullptr) << "each checkpoint fires once";
}

TEST_F(Career, TorqueZonesSetTheBusTorqueOnEveryEntry) {
    auto* vehicle = bus->game_object().get_component<kit::VehicleController>();
    touch("torquelowcube");
    EXPECT_FLOAT_EQ(vehicle->engine_torque(), 150);
    touch("Torqueget");
    EXPECT_FLOAT_EQ(vehicle->engine_torque(), 1000);
    // Entering the low zone again after the other one shows that a zone works more than once: 150,
    // 1000, then 150.
    touch("torquelowcube");
    EXPECT_FLOAT_EQ(vehicle->engine_torque(), 150);
}

TEST_F(Career, UnknownTagsAreIgnored) {
    // The paying tag in lower case: tags are matched with regard to case.
    touch("checkpointm1");
    touch("Untagged");
    EXPECT_EQ(e.store().get_int("TotalCash"), 0);
    EXPECT_TRUE(events().empty());
}

struct NextCase {
    int level_no_before;
    std::vector<std::string> events;
};

class NextLevel : public Career, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextLevel, LogsTheCompletionToNextNamesAndLoads) {
    const NextCase& c = GetParam();
    game::PlaySelection::LevelNO = c.level_no_before;
    game->Next_Level();
    EXPECT_EQ(game::PlaySelection::LevelNO, c.level_no_before + 1);
    EXPECT_EQ(events(), c.events);
    if (c.level_no_before == 9) {
        e.frame();
        EXPECT_EQ(e.active_scene().name(), "Garage") << "after the tenth level, at once";
    } else {
        EXPECT_TRUE(game->Ad_Panel->active_self());
        EXPECT_FALSE(game->Comp_Panel->active_self());
        // At 60 frames a second 4 s are 240 frames. After 239 the old scene must still be active;
        // two more make 241, one past the mark, which leaves room for rounding in the summed time.
        e.run_frames(4 * 60 - 1);
        EXPECT_NE(e.active_scene().name(), "Gameplay");
        e.run_frames(2);
        EXPECT_EQ(e.active_scene().name(), "Gameplay") << "after 4 s of loading";
    }
}

// Level 5 logs two events in the order given, and level 9, the last, logs none.
INSTANTIATE_TEST_SUITE_P(EveryLevel, NextLevel,
                         ::testing::Values(NextCase{0, {"New_Event_N0_27_LVL1_Cmp_to_Nxt"}},
                                           NextCase{4, {"New_Event_N0_67_LVL5_Cmp_to_Nxt"}},
                                           NextCase{5,
                                                    {"New_Event_N0_77_LVL6_Cmp_to_Nxt",
                                                     "New_Event_N0_87_LVL7_Cmp_to_Nxt"}},
                                           NextCase{6, {"New_Event_N0_97_LVL8_Cmp_to_Nxt"}},
                                           NextCase{8, {"New_Event_N0_117_LVL10_Cmp_to_Nxt"}},
                                           NextCase{9, {}}));

TEST_F(Career, SpeedPresetsFollowTheBusIndexAndLeaveOthersAlone) {
    auto* vehicle = bus->game_object().get_component<kit::VehicleController>();
    struct Row {
        int index;
        bool second;
        float top, torque;
    };
    for (Row r : {Row{0, false, 100, 200}, Row{0, true, 200, 300}, Row{3, true, 280, 400},
                  Row{2, false, 160, 200}}) {
        game::PlaySelection::_index = r.index;
        // Four references to the same bus, so that an index from 0 to 3 finds an entry and the one
        // vehicle shows the result.
        game->Bus_Player.assign(4, &bus->game_object());
        r.second ? game->X2() : game->X1();
        EXPECT_FLOAT_EQ(vehicle->top_speed(), r.top);
        EXPECT_FLOAT_EQ(vehicle->engine_torque(), r.torque);
    }
    // The last row left a top speed of 160 (index 2, X1), so still reading 160 here means that X2
    // did nothing.
    game::PlaySelection::_index = 5;
    game->X2();
    EXPECT_FLOAT_EQ(vehicle->top_speed(), 160) << "a bus index outside 0 to 3 changes nothing";
}

}  // namespace
