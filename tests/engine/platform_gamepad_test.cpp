// Gamepads read once a frame (the browser's Gamepad API, standard layout): each standard button
// and axis reaches the engine as the SDL backend sends it (triggers as axes, y up), only when it
// changes, and a pad that goes and comes back starts from everything released.
#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/gamepad_reader.h"

using namespace engine;
using Type = PlatformEvent::Type;

namespace {

constexpr std::size_t kStandardButtons = 17, kStandardAxes = 4;

GamepadReading idle() {
    GamepadReading r;
    r.connected = true;
    r.pressed.assign(kStandardButtons, false);
    r.values.assign(kStandardButtons, 0.0f);
    r.axes.assign(kStandardAxes, 0.0f);
    return r;
}

std::vector<PlatformEvent> read(GamepadReader& reader, const GamepadReading& r) {
    std::vector<PlatformEvent> out;
    reader.read(r, out);
    return out;
}

// A reader that has seen the pad connected and idle.
GamepadReader connected() {
    GamepadReader reader;
    read(reader, idle());
    return reader;
}

}  // namespace

TEST(GamepadReader, EachStandardInputBecomesTheEnginesEvent) {
    struct Case {
        const char* what;
        std::optional<std::size_t> button;  // pressed fully (its value 1)
        std::optional<std::size_t> axis;    // moved to 0.75
        Type type;
        GamepadButton engine_button = GamepadButton::count_;
        GamepadAxis engine_axis = GamepadAxis::count_;
        float value = 0;
    };
    const Case cases[] = {
        {"A", 0, {}, Type::gamepad_button, GamepadButton::south},
        {"B", 1, {}, Type::gamepad_button, GamepadButton::east},
        {"X", 2, {}, Type::gamepad_button, GamepadButton::west},
        {"Y", 3, {}, Type::gamepad_button, GamepadButton::north},
        {"left shoulder", 4, {}, Type::gamepad_button, GamepadButton::left_shoulder},
        {"right shoulder", 5, {}, Type::gamepad_button, GamepadButton::right_shoulder},
        {"left trigger", 6, {}, Type::gamepad_axis, {}, GamepadAxis::left_trigger, 1},
        {"right trigger", 7, {}, Type::gamepad_axis, {}, GamepadAxis::right_trigger, 1},
        {"back", 8, {}, Type::gamepad_button, GamepadButton::back},
        {"start", 9, {}, Type::gamepad_button, GamepadButton::start},
        {"left stick x", {}, 0, Type::gamepad_axis, {}, GamepadAxis::left_x, 0.75f},
        {"left stick y (down on the pad)",
         {},
         1,
         Type::gamepad_axis,
         {},
         GamepadAxis::left_y,
         -0.75f},
        {"right stick x", {}, 2, Type::gamepad_axis, {}, GamepadAxis::right_x, 0.75f},
        {"right stick y (down on the pad)",
         {},
         3,
         Type::gamepad_axis,
         {},
         GamepadAxis::right_y,
         -0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GamepadReader reader = connected();
        GamepadReading moved = idle();
        if (c.button) {
            moved.pressed[*c.button] = true;
            moved.values[*c.button] = 1;
        }
        if (c.axis) moved.axes[*c.axis] = 0.75f;
        auto out = read(reader, moved);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].type, c.type);
        if (c.type == Type::gamepad_button) {
            EXPECT_EQ(out[0].button, c.engine_button);
            EXPECT_TRUE(out[0].down);
        } else {
            EXPECT_EQ(out[0].axis, c.engine_axis);
            EXPECT_FLOAT_EQ(out[0].value, c.value);
        }
        // Held the same: nothing more; let go: the release.
        EXPECT_TRUE(read(reader, moved).empty());
        out = read(reader, idle());
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].type, c.type);
        if (c.type == Type::gamepad_button)
            EXPECT_FALSE(out[0].down);
        else
            EXPECT_FLOAT_EQ(out[0].value, 0);
    }
}

TEST(GamepadReader, ButtonsTheEngineHasNoUseForSendNothing) {
    // Stick presses, the d-pad and the home button.
    for (std::size_t b = 10; b < kStandardButtons; ++b) {
        GamepadReader reader = connected();
        GamepadReading moved = idle();
        moved.pressed[b] = true;
        moved.values[b] = 1;
        EXPECT_TRUE(read(reader, moved).empty()) << "button " << b;
    }
}

TEST(GamepadReader, APartlyPressedTriggerGivesItsTravel) {
    GamepadReader reader = connected();
    GamepadReading half = idle();
    half.values[7] = 0.4f;  // not yet counted as pressed
    auto out = read(reader, half);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].axis, GamepadAxis::right_trigger);
    EXPECT_FLOAT_EQ(out[0].value, 0.4f);
}

TEST(GamepadReader, APadThatGoesAndComesBackStartsReleased) {
    GamepadReader reader;
    GamepadReading held = idle();
    held.pressed[0] = true;
    held.values[0] = 1;
    held.axes[0] = -1;

    // Connected with A held and the stick left: the connection first, then what is held.
    auto out = read(reader, held);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].type, Type::gamepad_connected);
    EXPECT_TRUE(out[0].down);
    EXPECT_EQ(out[1].button, GamepadButton::south);
    EXPECT_TRUE(out[1].down);
    EXPECT_EQ(out[2].axis, GamepadAxis::left_x);
    EXPECT_FLOAT_EQ(out[2].value, -1);

    // Gone: only that (the event pump lets go of everything on it).
    out = read(reader, GamepadReading{});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, Type::gamepad_connected);
    EXPECT_FALSE(out[0].down);
    EXPECT_TRUE(read(reader, GamepadReading{}).empty());

    // Back with nothing held: no release of what was held before it went.
    out = read(reader, idle());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, Type::gamepad_connected);
    EXPECT_TRUE(out[0].down);
    // Back with A still held: A is pressed again.
    GamepadReader again;
    read(again, held);
    read(again, GamepadReading{});
    out = read(again, held);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].button, GamepadButton::south);
    EXPECT_TRUE(out[1].down);
}

TEST(GamepadReader, APadWithFewerButtonsAndAxesReadsTheMissingAsAtRest) {
    GamepadReader reader = connected();
    GamepadReading small;
    small.connected = true;
    small.pressed = {true};  // only A
    small.values = {1};
    small.axes = {0.5f};  // only the left stick's x
    auto out = read(reader, small);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].button, GamepadButton::south);
    EXPECT_EQ(out[1].axis, GamepadAxis::left_x);
}
