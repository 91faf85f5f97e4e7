// The driving commands both modes share: each is done only while the bus is being driven, and is
// left untaken (false) otherwise, so a key pressed on a pause panel or a covered level does
// nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/statics.h"
#include "engine/input/commands.h"
#include "game/common/driving_commands.h"
#include "game/core/driving_keys.h"
#include "game/core/saved_keys.h"
#include "kit/vehicle/chase_camera.h"

namespace {

using View = kit::ChaseCamera::View;

// Plays the part of a game mode: the callbacks given to the commands read and change these fields,
// so a test sets the situation and reads the outcome here.
struct DrivenScreen {
    bool driving = false;
    bool lit = false;
    int horns = 0;
};

class DrivingCommandsTest : public ::testing::Test {
protected:
    DrivingCommandsTest() {
        engine::reset_statics();
        owner = &e.create_object("Level");
        // The callbacks hold a pointer to the fixture. They may use the members declared below,
        // because all of them are constructed before this body runs.
        game::set_driving_commands(e.system<engine::Commands>(), *owner,
                                   {.driving = [this] { return s.driving; },
                                    .horn = [this] { ++s.horns; },
                                    .lamps_lit = [this] { return s.lit; },
                                    .lamps_on = [this] { s.lit = true; },
                                    .lamps_off = [this] { s.lit = false; }});
    }
    ~DrivingCommandsTest() override { engine::reset_statics(); }

    // True when the command was taken, false when it was left alone.
    bool run(std::string_view command) { return e.system<engine::Commands>().run(command); }
    // Falls back to -1, so a view that was never saved shows up as such.
    int view() { return e.store().get_int(game::keys::CameraView, -1); }

    engine::Engine e;
    engine::GameObject* owner = nullptr;
    DrivenScreen s;
};

// Starts with the lamps lit and a view saved, so a command wrongly carried out would change
// something that can be seen.
TEST_F(DrivingCommandsTest, NothingIsDoneWhileTheBusIsNotDriven) {
    e.store().set_int(game::keys::CameraView, int(View::chase));
    s.lit = true;
    for (std::string_view command :
         {game::commands::horn, game::commands::lamps, game::commands::camera}) {
        EXPECT_FALSE(run(command)) << command;
    }
    EXPECT_EQ(s.horns, 0);
    EXPECT_TRUE(s.lit);
    EXPECT_EQ(view(), int(View::chase));
}

TEST_F(DrivingCommandsTest, WhileDrivingTheHornSoundsTheLampsToggleAndTheViewMovesOn) {
    s.driving = true;
    e.store().set_int(game::keys::CameraView, int(View::chase));
    EXPECT_TRUE(run(game::commands::horn));
    EXPECT_EQ(s.horns, 1);
    // The same command runs twice because it picks its callback by lamps_lit: unlit calls
    // lamps_on, lit calls lamps_off.
    EXPECT_TRUE(run(game::commands::lamps));
    EXPECT_TRUE(s.lit);
    EXPECT_TRUE(run(game::commands::lamps));
    EXPECT_FALSE(s.lit);
    EXPECT_TRUE(run(game::commands::camera));
    EXPECT_EQ(view(), int(kit::ChaseCamera::next(View::chase)));
}

}  // namespace
