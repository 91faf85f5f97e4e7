// Tests for engine::Commands through the event pump: a key's or pad button's press, as the
// platform reports it, runs the command bound to it on the screen that registered it; holding or
// releasing runs nothing; the latest standing registration answers, an inactive or destroyed
// owner's does not, and one that cannot act now does not hand the command down; an action that
// throws is one error line.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/commands.h"
#include "engine/platform/event_pump.h"

namespace {

using engine::GameObject;
using engine::Key;
using engine::PlatformEvent;

class CommandsThroughThePump : public ::testing::Test {
protected:
    CommandsThroughThePump() {
        engine::Log::instance().clear();
        pump.bind_key(Key::h, "horn");
        pump.bind_button(engine::GamepadButton::west, Key::h);
    }

    void key(Key k, bool down) {
        PlatformEvent e;
        e.type = PlatformEvent::Type::key;
        e.key = k;
        e.down = down;
        pump.apply({e});
    }
    void pad(engine::GamepadButton b, bool down) {
        PlatformEvent e;
        e.type = PlatformEvent::Type::gamepad_button;
        e.button = b;
        e.down = down;
        pump.apply({e});
    }
    // A screen whose horn counts its soundings and can be told it cannot sound now.
    struct Screen {
        GameObject* object;
        int sounded = 0;
        bool can = true;
    };
    void register_horn(Screen& s) {
        commands.set("horn", *s.object, [&s] {
            if (!s.can) return false;
            ++s.sounded;
            return true;
        });
    }

    engine::Engine e;
    engine::EventPump pump{e};
    engine::Commands& commands = e.system<engine::Commands>();
};

TEST_F(CommandsThroughThePump, APressRunsTheBoundCommandOnceAndAPadButtonDoesWhatItsKeyDoes) {
    Screen city{&e.create_object("City")};
    register_horn(city);
    key(Key::h, true);
    key(Key::h, true);  // held: the platform repeats the key
    EXPECT_EQ(city.sounded, 1);
    key(Key::h, false);
    EXPECT_EQ(city.sounded, 1);
    key(Key::h, true);
    key(Key::h, false);
    EXPECT_EQ(city.sounded, 2);
    pad(engine::GamepadButton::west, true);
    pad(engine::GamepadButton::west, false);
    EXPECT_EQ(city.sounded, 3);
    // A key bound to nothing, or to a command no screen answers, does nothing.
    key(Key::e, true);
    pump.bind_key(Key::l, "lamps");
    EXPECT_FALSE(pump.press_bound(Key::l));
    EXPECT_EQ(city.sounded, 3);
}

TEST_F(CommandsThroughThePump, TheLatestStandingScreenAnswers) {
    Screen under{&e.create_object("Level")}, over{&e.create_object("Overlay")};
    register_horn(under);
    register_horn(over);
    EXPECT_TRUE(pump.press_bound(Key::h));
    EXPECT_EQ(over.sounded, 1);
    EXPECT_EQ(under.sounded, 0);

    // One that cannot act now keeps the command: the screen below is not asked.
    over.can = false;
    EXPECT_FALSE(pump.press_bound(Key::h));
    EXPECT_EQ(under.sounded, 0);
    over.can = true;

    over.object->set_active(false);
    EXPECT_TRUE(pump.press_bound(Key::h));
    EXPECT_EQ(under.sounded, 1);
    over.object->set_active(true);
    EXPECT_TRUE(pump.press_bound(Key::h));
    EXPECT_EQ(over.sounded, 2);

    e.destroy(*over.object);
    e.frame();
    EXPECT_TRUE(pump.press_bound(Key::h));
    EXPECT_EQ(under.sounded, 2);

    // Registering again replaces the owner's earlier action instead of stacking a second.
    int replaced = 0;
    commands.set("horn", *under.object, [&] { return ++replaced > 0; });
    EXPECT_TRUE(pump.press_bound(Key::h));
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(under.sounded, 2);
}

TEST_F(CommandsThroughThePump, AThrowingActionIsOneErrorLine) {
    GameObject& screen = e.create_object("Screen");
    commands.set("horn", screen, []() -> bool { throw std::runtime_error("no horn sound"); });
    key(Key::h, true);
    std::size_t line = engine::Log::instance().find(engine::LogLevel::error, "command horn");
    ASSERT_NE(line, engine::Log::npos);
    EXPECT_NE(engine::Log::instance().lines()[line].text.find("no horn sound"), std::string::npos);
}

}  // namespace
