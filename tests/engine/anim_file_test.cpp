// Clip and timeline content files: a full file read into the structures the animator and the
// timeline play, the defaults, and malformed files rejected with one error line naming the fault.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/anim/anim_file.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Two tests share this text: one parses it from memory, the other writes it to disk and loads it,
// so a change to its clips touches both. The gaps are deliberate. "ManWalk" gives nothing but its
// parameter, the colour channel names no object, and the spin channel has neither object nor axis,
// so the expected values for those come from the parser's defaults.
constexpr const char* kDoorAndWipers = R"({
  "parameters": ["watch"],
  "clips": [
    {"parameter": "open", "duration": 1.5, "blend_back": false,
     "channels": [{"property": "rotation", "object": "Panel", "to": [0, 90, 0]},
                  {"property": "colour", "binding": "tint", "to": [1, 0.5, 0, 1]}]},
    {"parameter": "ManWalk"}
  ],
  "loops": [
    {"name": "wipe", "channels": [
      {"property": "position", "object": "Blade", "motion": "oscillate", "axis": [1, 0, 0],
       "amplitude": 0.4, "period": 1.2},
      {"property": "rotation", "motion": "spin", "degrees_per_second": 360}]}
  ]
})";

// Each size is checked with ASSERT before the list is indexed, because EXPECT would carry on and
// read past the end of a list that came back short.
TEST(AnimFile, ReadsClipsLoopsAndDefaults) {
    std::optional<AnimatorClips> clips = parse_animator_clips(kDoorAndWipers, "door.json");
    ASSERT_TRUE(clips);
    EXPECT_EQ(clips->parameters, std::vector<std::string>{"watch"});
    ASSERT_EQ(clips->bool_clips.size(), 2u);
    const BoolClip& open = clips->bool_clips[0];
    EXPECT_EQ(open.parameter, "open");
    EXPECT_FLOAT_EQ(open.duration, 1.5f);
    EXPECT_FALSE(open.blend_back);
    ASSERT_EQ(open.channels.size(), 2u);
    // A key that the file leaves out of a channel reads as an empty string in its target: no
    // binding here, no object in the colour channel below.
    EXPECT_EQ(open.channels[0].target, (ClipTarget{ClipProperty::rotation, "Panel", ""}));
    // The file gives a rotation as three Euler angles in degrees, but the channel keeps it as the
    // four components of a quaternion, in the order Quat takes them. The check therefore rebuilds
    // a Quat and compares angles within a tolerance instead of comparing numbers with the file.
    Quat q{open.channels[0].to[0], open.channels[0].to[1], open.channels[0].to[2],
           open.channels[0].to[3]};
    EXPECT_LT(angle_between(q, Quat::euler(0, 90, 0)), 0.01f);
    EXPECT_EQ(open.channels[1].target, (ClipTarget{ClipProperty::colour, "", "tint"}));
    EXPECT_EQ(open.channels[1].to, (AnimValue{1, 0.5f, 0, 1}));

    const BoolClip& walk = clips->bool_clips[1];
    // Nothing in the "ManWalk" entry sets these: half a second, blending back and no channels are
    // what a clip gets by default.
    EXPECT_FLOAT_EQ(walk.duration, 0.5f);
    EXPECT_TRUE(walk.blend_back);
    EXPECT_TRUE(walk.channels.empty());

    ASSERT_EQ(clips->loop_clips.size(), 1u);
    const LoopClip& wipe = clips->loop_clips[0];
    EXPECT_EQ(wipe.name, "wipe");
    ASSERT_EQ(wipe.channels.size(), 2u);
    EXPECT_EQ(wipe.channels[0].motion, LoopMotion::oscillate);
    EXPECT_EQ(wipe.channels[0].axis, (Vec3{1, 0, 0}));
    EXPECT_FLOAT_EQ(wipe.channels[0].amplitude, 0.4f);
    EXPECT_FLOAT_EQ(wipe.channels[0].period, 1.2f);
    EXPECT_EQ(wipe.channels[1].motion, LoopMotion::spin);
    EXPECT_EQ(wipe.channels[1].target.object, "");
    // The spin channel names no axis, so it turns about y.
    EXPECT_EQ(wipe.channels[1].axis, (Vec3{0, 1, 0}));
    EXPECT_FLOAT_EQ(wipe.channels[1].degrees_per_second, 360);
}

struct Malformed {
    const char* name;
    const char* json;
    const char* line;  // part of the error line

    // GoogleTest finds this friend by argument-dependent lookup and prints the case's name in its
    // messages, where it would otherwise dump the bytes of the struct.
    friend void PrintTo(const Malformed& c, std::ostream* os) { *os << c.name; }
};

class MalformedClips : public ::testing::TestWithParam<Malformed> {};

// The log is shared by the whole process, so `before` marks where this case's lines begin. The
// final size check is what holds the parser to a single line per bad file: a second message about
// the same fault fails the case even when the first is right.
TEST_P(MalformedClips, AreOneErrorLineAndNothing) {
    std::size_t before = Log::instance().lines().size();
    EXPECT_FALSE(parse_animator_clips(GetParam().json, "bad.json"));
    std::size_t at = Log::instance().find(LogLevel::error, "anim: bad.json:", before);
    // This has to be an ASSERT, since `at` indexes the log on the next line and npos would be far
    // out of range.
    ASSERT_NE(at, Log::npos);
    EXPECT_NE(Log::instance().lines()[at].text.find(GetParam().line), std::string::npos)
        << Log::instance().lines()[at].text;
    EXPECT_EQ(Log::instance().lines().size(), before + 1);
}

// Expected texts are matched as substrings, so a case quotes just the part that matters. Syntax
// errors carry line and column: {"clips": [ is 11 characters long, so its end is reported at 1:12,
// and the stray brace on the second line sits at column 21. The two number cases fail at different
// stages: 1e999 overflows a double while the JSON is read, while 1e300 fits a double but not a
// float and is reported with its path. Names become test names, so they must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedClips,
    ::testing::Values(
        Malformed{"NotJson", R"({"clips": [)",
                  "bad.json:1:12: not JSON: syntax error while parsing value - unexpected end"},
        Malformed{"NotJsonOnALaterLine", "{\"clips\": [\n  {\"parameter\": \"a\",}]}",
                  "bad.json:2:21: not JSON: syntax error while parsing object key"},
        Malformed{"NumberBeyondADouble", R"({"clips": [{"parameter": "a", "duration": 1e999}]})",
                  "bad.json: not JSON: number overflow parsing '1e999'"},
        Malformed{"NumberBeyondAFloat", R"({"clips": [{"parameter": "a", "duration": 1e300}]})",
                  "bad.json: clips[0].duration: out of range"},
        Malformed{"NotAnObject", R"([1, 2])", "the file: expected an object"},
        Malformed{"UnknownKey", R"({"clips": [{"parameter": "open", "duraton": 1}]})",
                  "clips[0].duraton: unknown key"},
        Malformed{"MissingParameter", R"({"clips": [{"duration": 1}]})",
                  "clips[0].parameter: missing"},
        Malformed{"DurationNotANumber", R"({"clips": [{"parameter": "a", "duration": "1"}]})",
                  "clips[0].duration: expected a number"},
        Malformed{"NegativeDuration", R"({"clips": [{"parameter": "a", "duration": -1}]})",
                  "clips[0].duration: below 0"},
        Malformed{"UnknownProperty",
                  R"({"clips": [{"parameter": "a", "channels": [{"property": "size", "to": 1}]}]})",
                  "clips[0].channels[0].property: 'size' is not"},
        Malformed{"ShortVector",
                  R"({"clips": [{"parameter": "a", "channels": [
                       {"property": "position", "to": [1, 2]}]}]})",
                  "clips[0].channels[0].to: expected a list of 3 numbers"},
        Malformed{"ColourWithoutBinding",
                  R"({"clips": [{"parameter": "a", "channels": [
                       {"property": "colour", "to": [1, 1, 1, 1]}]}]})",
                  "clips[0].channels[0].binding: missing"},
        Malformed{"TransformWithBinding",
                  R"({"clips": [{"parameter": "a", "channels": [
                       {"property": "scale", "binding": "x", "to": [1, 1, 1]}]}]})",
                  "transform properties name an object"},
        Malformed{"SpinOnPosition",
                  R"({"loops": [{"channels": [
                       {"property": "position", "motion": "spin", "degrees_per_second": 5}]}]})",
                  "loops[0].channels[0].motion: only rotations spin"},
        Malformed{"ZeroPeriod",
                  R"({"loops": [{"channels": [{"property": "rotation", "motion": "oscillate",
                       "amplitude": 5, "period": 0}]}]})",
                  "loops[0].channels[0].period: not above 0"},
        Malformed{"ParameterNotAString", R"({"parameters": [true]})",
                  "parameters[0]: expected a string"}),
    [](const auto& info) { return std::string(info.param.name); });

// As in clips, the file's rotation is in Euler degrees and the track holds a quaternion, hence the
// comparison by angle. The position is compared exactly, because small whole numbers have exact
// floats.
TEST(AnimFile, ReadsTimelineTracks) {
    auto tracks = parse_timeline_tracks(R"({"tracks": [{"object": "Cam", "keys": [
        {"time": 0, "position": [0, 1, 2], "rotation": [0, 0, 0]},
        {"time": 2.5, "position": [3, 4, 5], "rotation": [0, 90, 0]}]}]})",
                                        "cut.json");
    ASSERT_TRUE(tracks);
    ASSERT_EQ(tracks->size(), 1u);
    const TimelineTrack& track = (*tracks)[0];
    EXPECT_EQ(track.object, "Cam");
    ASSERT_EQ(track.keys.size(), 2u);
    EXPECT_FLOAT_EQ(track.keys[1].time, 2.5f);
    EXPECT_EQ(track.keys[1].position, (Vec3{3, 4, 5}));
    EXPECT_LT(angle_between(track.keys[1].rotation, Quat::euler(0, 90, 0)), 0.01f);
}

// The bad files are an empty key list, a key without a rotation, a key before time 0 and a
// misspelt top-level key. Any error line with the file's prefix passes, so the wording is left
// open here.
TEST(AnimFile, RejectsMalformedTimelines) {
    for (const char* json :
         {R"({"tracks": [{"object": "Cam", "keys": []}]})",
          R"({"tracks": [{"keys": [{"time": 0, "position": [0, 0, 0]}]}]})",
          R"({"tracks": [{"keys": [{"time": -1, "position": [0, 0, 0], "rotation": [0, 0, 0]}]}]})",
          R"({"track": []})"}) {
        // Taken anew for each file, so an error logged for an earlier one cannot satisfy the
        // search for a later one.
        std::size_t before = Log::instance().lines().size();
        EXPECT_FALSE(parse_timeline_tracks(json, "cut.json")) << json;
        EXPECT_NE(Log::instance().find(LogLevel::error, "anim: cut.json: ", before), Log::npos);
    }
}

TEST(AnimFile, LoadsFilesAndReportsOnesThatCannotBeRead) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("anim_file_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the file before the next line reads it.
    std::ofstream(dir / "door.json") << kDoorAndWipers;
    std::optional<AnimatorClips> clips = load_animator_clips(dir / "door.json");
    ASSERT_TRUE(clips);
    EXPECT_EQ(clips->bool_clips.size(), 2u);

    std::size_t before = Log::instance().lines().size();
    // The directory exists and the file does not, so both loaders fail at reading, before there is
    // any content to parse.
    EXPECT_FALSE(load_animator_clips(dir / "missing.json"));
    EXPECT_FALSE(load_timeline_tracks(dir / "missing.json"));
    EXPECT_NE(Log::instance().find(LogLevel::error, "anim: cannot read", before), Log::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
