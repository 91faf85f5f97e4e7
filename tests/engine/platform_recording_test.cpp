// Recordings of a play: every kind of platform event comes back from the text as it went in
// (floats to the bit), the replay clock gives back the recorded frame lengths, and a damaged file
// is refused at the line and column of its first fault.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/input_recording.h"

using namespace engine;
using Type = PlatformEvent::Type;

namespace {

PlatformEvent event(Type type) {
    PlatformEvent e;
    e.type = type;
    return e;
}

// Holds at least one event of each kind the format must carry, with values chosen to be hard to
// write as text. The damaged-file test addresses lines of this recording by number, so adding,
// removing or moving an event or stored value shifts the lines its cases expect.
Recording sample() {
    Recording r;
    r.seed = 77;
    r.clock = {2026, 12, 24, 6, 30, 5};
    r.device = {2048, Network::carrier, true};
    r.scene = "Gameplay";
    r.level = 9;
    r.bus = 3;
    r.screen_width = 1560;
    r.screen_height = 720;
    std::vector<PlatformEvent> all;
    for (Type t : {Type::quit, Type::focus_lost, Type::backspace, Type::submit})
        all.push_back(event(t));
    PlatformEvent key = event(Type::key);
    key.key = Key::escape;
    key.down = true;
    all.push_back(key);
    PlatformEvent text = event(Type::text);
    // Quotes, a backslash and a newline need escaping. The newline matters most: written raw, it
    // would split the event over two lines.
    text.text = "Ana \"Bus\" \\ \n driver";
    all.push_back(text);
    int finger = 0;
    for (Type t : {Type::pointer_down, Type::pointer_move, Type::pointer_up, Type::resized}) {
        PlatformEvent p = event(t);
        // Neither value has a short exact decimal form, so a writer that rounds to a few digits
        // would be caught by the exact comparison.
        p.x = 640.333333f;
        p.y = 1.0f / 3;
        if (t != Type::resized) p.finger = finger++;  // the mouse, then two touches
        all.push_back(p);
    }
    PlatformEvent button = event(Type::gamepad_button);
    button.button = GamepadButton::right_shoulder;
    button.down = true;
    all.push_back(button);
    PlatformEvent axis = event(Type::gamepad_axis);
    axis.axis = GamepadAxis::left_trigger;
    // The next float above 0.15 differs from it only in the last bit, and printing too few digits
    // would bring back 0.15 itself.
    axis.value = std::nextafter(0.15f, 1.0f);
    all.push_back(axis);
    PlatformEvent pad = event(Type::gamepad_connected);
    pad.down = true;
    all.push_back(pad);
    for (Type t : {Type::minimized, Type::restored}) all.push_back(event(t));
    // One stored value of each type: integer, float and text.
    r.stored = {{"TotalCash", std::int32_t(900)}, {"MusicVolume", 0.25f}, {"name", "Ana \"B\""}};
    // The three frames cover no events, all 15 of them, and a single one, each with a different
    // length, so events that slip into a neighbouring frame are noticed.
    r.frames = {{10000, {}}, {9999, all}, {123456, {key}}};
    r.store_digest = "0123456789abcdef";
    // This count is independent of the 16 platform events in the frames; it is carried through the
    // file as given.
    r.event_count = 4;
    r.events_digest = "fedcba9876543210";
    return r;
}

// Floats are compared with == and no tolerance, since a replay needs the exact values. A NaN would
// never match itself, so the sample must not contain one.
bool same(const PlatformEvent& a, const PlatformEvent& b) {
    return a.type == b.type && a.key == b.key && a.button == b.button && a.axis == b.axis &&
           a.down == b.down && a.x == b.x && a.y == b.y && a.value == b.value &&
           a.finger == b.finger && a.text == b.text;
}

TEST(Recording, EveryEventComesBackAsItWentIn) {
    Recording in = sample();
    Recording out;
    std::string error;
    ASSERT_TRUE(parse_recording(write_recording(in), out, error)) << error;
    EXPECT_EQ(out.seed, 77u);
    // Clocks are compared through their formatted text rather than field by field.
    EXPECT_EQ(out.clock.format(), in.clock.format());
    EXPECT_EQ(out.device.ram_mb, 2048);
    EXPECT_EQ(out.device.network, Network::carrier);
    EXPECT_TRUE(out.device.mobile);
    EXPECT_EQ(out.scene, "Gameplay");
    EXPECT_EQ(out.level, 9);
    EXPECT_EQ(out.bus, 3);
    EXPECT_EQ(out.screen_width, 1560);
    EXPECT_EQ(out.stored, in.stored);
    // The sizes are asserted, not just expected, because the loops below index both recordings
    // with the same numbers.
    ASSERT_EQ(out.frames.size(), in.frames.size());
    for (std::size_t f = 0; f < in.frames.size(); ++f) {
        EXPECT_EQ(out.frames[f].ticks, in.frames[f].ticks);
        ASSERT_EQ(out.frames[f].events.size(), in.frames[f].events.size());
        for (std::size_t i = 0; i < in.frames[f].events.size(); ++i)
            EXPECT_TRUE(same(out.frames[f].events[i], in.frames[f].events[i]))
                << "frame " << f << " event " << i;
    }
    EXPECT_EQ(out.store_digest, in.store_digest);
    EXPECT_EQ(out.event_count, 4);
    EXPECT_EQ(out.events_digest, in.events_digest);
}

// A recording made before pointer events named their finger: its pointer events are the mouse's,
// and a finger where that version has none is a fault.
TEST(Recording, AFirstVersionFileReadsWithThePointerAsTheMouse) {
    // Its pointer lines hold x and y only. The file's first line states version 1, and the reader
    // must go by that to know that no third number follows.
    const std::string old =
        "busgame recording 1\nseed 1\nclock 2026-01-05 12:00:00\ndevice 4096 lan no\n"
        "start \"Gameplay\" 0 2\nscreen 1280 720\nframe 10000\npointer_down 640 360\n"
        "pointer_move 650 360\npointer_up 650 360\nend 1\nstore 0123456789abcdef\n"
        "events 0 fedcba9876543210\n";
    Recording out;
    std::string error;
    ASSERT_TRUE(parse_recording(old, out, error)) << error;
    ASSERT_EQ(out.frames.size(), 1u);
    ASSERT_EQ(out.frames[0].events.size(), 3u);
    for (const PlatformEvent& e : out.frames[0].events) EXPECT_EQ(e.finger, 0);
    EXPECT_EQ(out.frames[0].events[1].x, 650);
    // Writing the recording again uses the newer form, where the mouse is spelled out as finger 0.
    EXPECT_NE(write_recording(out).find("pointer_move 650 360 0\n"), std::string::npos);

    std::string with_finger = old;
    with_finger.replace(with_finger.find("640 360"), 7, "640 360 2");
    EXPECT_FALSE(parse_recording(with_finger, out, error));
    EXPECT_NE(error.find("line 8, column 22: unexpected text"), std::string::npos) << error;
}

TEST(Recording, ReplayClockGivesBackTheFrameLengths) {
    ReplayClock clock({10000, 7, 600000});
    EXPECT_EQ(clock.next_frame_ticks(), 10000);
    EXPECT_EQ(clock.next_frame_ticks(), 7);
    EXPECT_EQ(clock.next_frame_ticks(), 600000);
    // Running past the list must not fail or repeat the last length.
    EXPECT_EQ(clock.next_frame_ticks(), kTicksPerSecond / 60);  // used up: plain frames
    EXPECT_FALSE(clock.live());
}

TEST(Recording, ADamagedFileIsRefusedWhereItsFaultIs) {
    const std::string good = write_recording(sample());
    auto line_start = [&](int line) {
        std::size_t at = 0;
        for (int i = 1; i < line; ++i) at = good.find('\n', at) + 1;
        return at;
    };
    // Swaps the text of one line but keeps its newline, so every other line keeps its number and
    // each case holds a single fault.
    auto replace_line = [&](int line, std::string_view text) {
        std::size_t a = line_start(line), b = good.find('\n', a);
        return good.substr(0, a) + std::string(text) + good.substr(b);
    };
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"", "line 1, column 1: not a recording of this game"},
        {replace_line(2, "seed -4"), "line 2, column 6: expected a seed, found '-4'"},
        {replace_line(4, "device 4096 wifi no"), "line 4, column 13: 'wifi' is not none"},
        {replace_line(10, "frame 10000 extra"), "line 10, column 13: unexpected text"},
        {replace_line(29, "end 2"), "line 29, column 5: 'end' counts 2 frames; the file has 3"},
        {replace_line(12, "jump"), "line 12, column 1: 'jump' is not an event"},
        {replace_line(16, "text \"open"), "line 16, column 6: a quoted text is not closed"},
        {good.substr(0, line_start(20)), "line 20, column 1: the recording ends before its 'end'"},
        {good + "frame 1\n", "text after the recording's last line"},
        {replace_line(7, "stored \"TotalCash\" money 9"), "line 7, column 20: expected int, float"},
    };
    for (const Case& c : cases) {
        Recording out;
        std::string error;
        EXPECT_FALSE(parse_recording(c.text, out, error)) << c.error;
        // The expected text need only be part of the message, which leaves the reader free to add
        // words around it.
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
}

}  // namespace
