// The world's small behaviours: lamps that follow curves or fade with distance, lightning and its
// thunder, the sky choices and their restore after a level has set its own sky, props that react
// to the bus, animated water and textures, the frame pacer's schedule on a live clock, and the
// level's stopwatch, odometer and speed gauge.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/career/Mode1Gameplay.h"
#include "game/core/play_selection.h"
#include "game/world/AIBoat.h"
#include "game/world/Animationtexture.h"
#include "game/world/Billboard.h"
#include "game/world/Button1.h"
#include "game/world/CursorSelector.h"
#include "game/world/DistanceMeasure.h"
#include "game/world/FrameRateManager.h"
#include "game/world/Gateopen.h"
#include "game/world/LevelTimer.h"
#include "game/world/LightAnimation.h"
#include "game/world/LightLOD.h"
#include "game/world/Lightning.h"
#include "game/world/RotateSkyBox.h"
#include "game/world/Rotatecamera.h"
#include "game/world/SkyboxChange.h"
#include "game/world/SkyboxManager.h"
#include "game/world/WC15PRO.h"
#include "game/world/characterdestroyFirstMode.h"
#include "game/world/csDestroyEffect.h"
#include "game/world/texture_offset.h"
#include "kit/device/device_services.h"
#include "kit/path/path.h"
#include "kit/path/waypoint_mover.h"

using namespace engine;
using namespace game;

namespace {

// Shared ground for the World and Storm tests. Each test gets its own engine, but the log and the
// play selection are global and outlive it, so SetUp puts both back. Without that, a message or a
// bus index left by one test would decide another's result.
class World : public ::testing::Test {
protected:
    void SetUp() override {
        Log::instance().clear();
        PlaySelection::LevelNO = 0;
        PlaySelection::_index = 0;
    }
    // Frames count as 1/60 s here. The product is rounded, not cut, because a value such as 1.9 *
    // 60 may land just under a whole number, and truncation would then drop a frame from a timing
    // check.
    void run_seconds(double seconds) { e.run_frames(int(std::lround(seconds * 60))); }
    bool logged(LogLevel level, std::string_view text) const {
        return Log::instance().find(level, text) != Log::npos;
    }
    // A material is a component on an object of its own here, so a test that builds the same names
    // again in each round gets rid of one by destroying its game_object().
    Material& material(const std::string& name) {
        Material& m = e.create_object(name).add_component<Material>();
        m.name = name;
        return m;
    }
    Material* sky() { return e.system<Renderer>().settings().skybox.get(); }
    // The tag travels in the contact itself. The bus object is left untagged, so a handler that
    // looked only at the object's own tag would not recognise this contact.
    Contact bus_contact() { return {nullptr, &bus, "Player"}; }

    Engine e;
    // Must stay declared after the engine, since members are initialised in declaration order and
    // this one is created by it.
    GameObject& bus = e.create_object("bus");
};

// ------------------------------------------------------------------ lamps

TEST_F(World, LightAnimationFollowsItsCurveThenLoopsStopsOrHolds) {
    struct Case {
        bool loop, disable_at_end;
        bool back_to_default;  // some frame showed the default intensity
        float intensity_at_end;
        bool enabled_at_end;
    };
    // In order: a looping lamp, one that switches off at the curve's end, and one that holds the
    // last key's value. The switched-off lamp keeps intensity 3 as well; only its enabled flag
    // differs.
    for (Case c : {Case{true, false, true, 1, true}, Case{false, true, false, 3, false},
                   Case{false, false, false, 3, true}}) {
        GameObject& lamp = e.create_object("lamp");
        Light& light = lamp.add_component<Light>();
        auto& anim = lamp.add_component<LightAnimation>();
        // Keys are time and value: up from 1 to 5 in the first half second, then down to 3 at one
        // second. The default intensity of 7 lies outside that range, so reading 7 can only mean
        // the default was applied.
        anim.lightIntenseCurve.keys = {{0, 1}, {0.5f, 5}, {1, 3}};
        anim.m_DefaultIntensity = 7;
        anim.m_LoopAnimation = c.loop;
        anim.disableOnAnimEnd = c.disable_at_end;
        // At 0.25 s the value is halfway between 1 and 5, which gives 3.
        e.run_frames(16);  // evaluated at 15/60 s: halfway up the first slope
        EXPECT_FLOAT_EQ(light.intensity, 3);
        bool saw_default = false;
        // 16 + 46 makes 62 frames, the last evaluated at 61/60 s, the first moment past the
        // curve's one second. The default may show for a single frame, so it is looked for after
        // each frame and not just at the end.
        for (int frame = 0; frame < 46; ++frame) {  // to the frame after the curve's end
            e.frame();
            saw_default |= light.intensity == 7;
        }
        EXPECT_EQ(saw_default, c.back_to_default) << c.loop;
        if (c.loop) e.frame();  // starts the curve again
        // The curve starts at 8 units a second, about 0.13 a frame, so this tolerance also catches
        // a loop that restarts one frame early or late.
        EXPECT_NEAR(light.intensity, c.intensity_at_end, 0.01f) << c.loop;
        EXPECT_EQ(light.enabled(), c.enabled_at_end);
        e.destroy(lamp);
        e.frame();
    }
}

// An empty curve must not count as one that has already ended: disableOnAnimEnd is set, so that
// reading would switch the lamp off. The intensity of 2 shows that neither a curve value nor the
// default is written either.
TEST_F(World, LightAnimationWithoutKeysLeavesTheLampAlone) {
    GameObject& lamp = e.create_object("lamp");
    Light& light = lamp.add_component<Light>();
    light.intensity = 2;
    lamp.add_component<LightAnimation>().disableOnAnimEnd = true;
    run_seconds(1);
    EXPECT_EQ(light.intensity, 2);
    EXPECT_TRUE(light.enabled());
}

// The fade is linear over a range of 50: full intensity 4 on the spot, 4 * (1 - 25 / 50) = 2 at
// 25, and 0 from 50 on without going negative at 80. Both the 4 and the 50 come from the
// components' defaults, as the test sets neither.
TEST_F(World, LightLodFadesWithTheSelectedBusDistance) {
    GameObject& other_bus = e.create_object("other bus");
    GameObject& lamp = e.create_object("lamp");
    Light& light = lamp.add_component<Light>();
    auto& lod = lamp.add_component<LightLOD>();
    // The bus is second in the list and the selection picks index 1. The other bus stands 1000
    // away, so measuring to the wrong entry would leave the lamp dark at each distance.
    lod.target = {&other_bus, &bus};
    PlaySelection::_index = 1;
    other_bus.transform().set_position({1000, 0, 0});
    for (auto [distance, intensity] :
         {std::pair{0.0f, 4.0f}, {25.0f, 2.0f}, {50.0f, 0.0f}, {80.0f, 0.0f}}) {
        bus.transform().set_position({0, 0, distance});
        e.frame();
        EXPECT_FLOAT_EQ(light.intensity, intensity) << distance;
    }
    // Dividing the distance by the range would give 0 / 0 on the spot, so a zero range needs a
    // rule of its own: full intensity at distance 0, none at 1.
    lod.maxDistance = 0;  // no range: lit only on the spot
    bus.transform().set_position({0, 0, 0});
    e.frame();
    EXPECT_FLOAT_EQ(light.intensity, 4);
    bus.transform().set_position({0, 0, 1});
    e.frame();
    EXPECT_FLOAT_EQ(light.intensity, 0);
}

// ------------------------------------------------------------------ lightning

class Storm : public World {
protected:
    void SetUp() override {
        // The base set-up has to run too, as it clears the log and the selection that these tests
        // also share.
        World::SetUp();
        flash.set_active(false);
        storm.set_active(false);  // each test sets the storm up, then lets it start
        strike = &storm.add_component<Lightning>();
        strike->lightning = &flash;
    }
    GameObject& storm = e.create_object("storm");
    AudioSource& speaker = storm.add_component<AudioSource>();
    GameObject& flash = e.create_object("flash");
    Lightning* strike = nullptr;
};

// Plays two minutes of storm and checks ranges rather than exact moments, because the spells vary
// in length. A flash is counted on the change from dark to lit, so one that stays lit for many
// frames counts once.
TEST_F(Storm, FlashesAfterTheQuietSpellAndEndsEachFlashWithThunder) {
    strike->Thunder = {AudioClip::tone("clap", 80, 1)};
    storm.set_active(true);
    int flashes = 0;
    bool lit_before = false, thunder_while_lit = false;
    // Stays negative if no flash comes at all, which then fails the lower bound of 5 below.
    double first_flash = -1;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        e.frame();
        bool lit = flash.active_self();
        if (lit && !lit_before) {
            ++flashes;
            if (first_flash < 0) first_flash = e.time().time();
        }
        // Thunder has to begin before the flash goes out, so it is enough that one frame shows
        // both at once.
        if (lit && speaker.is_playing()) thunder_while_lit = true;
        lit_before = lit;
    }
    EXPECT_GE(first_flash, 5);
    // The tenth of a second above the longest quiet spell leaves room for a few frames of lag.
    EXPECT_LE(first_flash, 30.1);
    // 120 s hold at least four quiet spells of at most 30 s and at most 24 of at least 5 s.
    EXPECT_GE(flashes, 3);
    EXPECT_LE(flashes, 24);
    EXPECT_TRUE(thunder_while_lit);
}

TEST_F(Storm, SwitchingTheStormOffMidFlashPutsTheFlashOut) {
    // Equal bounds fix the quiet spell at exactly one second, so 1.1 s falls inside the first
    // flash and, after the restart, 0.5 s falls inside the new quiet spell.
    strike->offMin = strike->offMax = 1;
    storm.set_active(true);
    run_seconds(1.1);
    ASSERT_TRUE(flash.active_self());  // lit for at least 0.25 s
    storm.set_active(false);
    // Checked with no frame in between: the flash is a separate object, so switching the storm off
    // has to put it out at once, or it would stay lit with nothing left to end it.
    EXPECT_FALSE(flash.active_self());
    storm.set_active(true);
    run_seconds(0.5);
    EXPECT_FALSE(flash.active_self());  // a new storm starts with its quiet spell
}

// The clip list stays empty. Five seconds with half-second quiet spells take the storm through the
// end of a flash, where a clip would be picked, and that step must cope with having none.
TEST_F(Storm, WithoutThunderClipsItFlashesInSilence) {
    strike->offMin = strike->offMax = 0.5f;
    storm.set_active(true);
    run_seconds(5);
    EXPECT_FALSE(speaker.is_playing());
    EXPECT_FALSE(logged(LogLevel::error, ""));
}

// ------------------------------------------------------------------ skies

TEST_F(World, SkyboxChangeRestoresTheStoredSkyOrFallsBack) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        const char* expected_sky;
        bool warned;
    };
    Material& fallback = material("Default Sky");
    Material& night = material("Night Sky");
    // Only the night sky can be found by name. The fallback is reached through the component's own
    // reference, and "Lost Sky" exists nowhere, which makes it the stored name that cannot be
    // resolved.
    e.system<Resources>().add_material(night);
    for (Case c : {Case{nullptr, "Default Sky", false}, Case{"Night Sky", "Night Sky", false},
                   Case{"Lost Sky", "Default Sky", true}}) {
        Log::instance().clear();
        // The store outlives each chooser, so the first case has to remove the key explicitly
        // instead of relying on it being absent.
        if (c.stored)
            e.store().set_string("SelectedSkybox", c.stored);
        else
            e.store().remove("SelectedSkybox");
        GameObject& chooser = e.create_object("chooser");
        chooser.add_component<SkyboxChange>().defaultSkybox = &fallback;
        e.frame();
        ASSERT_NE(sky(), nullptr);
        EXPECT_EQ(sky()->name, c.expected_sky);
        // Having no stored choice is normal and falls back silently. Only a stored name that
        // cannot be found earns the warning.
        EXPECT_EQ(logged(LogLevel::warning, "Reverting to default skybox."), c.warned);
        e.destroy(chooser);
        e.frame();
    }
}

// The name is stored whether or not it is found, while the sky on show stays as it was. The next
// start then meets an unknown stored name and takes the warning path of the test above.
TEST_F(World, ChangeSkyboxStoresEvenANameThatDoesNotResolve) {
    Material& fallback = material("Default Sky");
    e.create_object("chooser").add_component<SkyboxChange>().defaultSkybox = &fallback;
    e.frame();
    e.find_object_of_type<SkyboxChange>()->ChangeSkybox("Lost Sky");
    EXPECT_EQ(sky(), &fallback);
    EXPECT_TRUE(logged(LogLevel::warning, "Selected skybox material not found."));
    EXPECT_EQ(e.store().get_string("SelectedSkybox"), "Lost Sky");
}

// The stored name is compared with the two season materials. A match is restored a little after
// the start, except that "Summer", the second material, leaves the sky alone on level 1. A name
// that matches neither, such as "Autumn", changes nothing.
TEST_F(World, SeasonSkyIsRestoredAfterTheLevelSkyExceptTheSecondOnTheRainLevel) {
    for (auto [level, chosen, expected] : {std::tuple{0, "Winter", "Winter"},
                                           {0, "Summer", "Summer"},
                                           {1, "Summer", "Level"},
                                           {1, "Winter", "Winter"},
                                           {0, "Autumn", "Level"}}) {
        Log::instance().clear();
        PlaySelection::LevelNO = level;
        Material &winter = material("Winter"), &summer = material("Summer"),
                 &level_sky = material("Level");
        e.store().set_string("currentSkyboxName", chosen);
        GameObject& o = e.create_object("seasons");
        auto& seasons = o.add_component<SkyboxManager>();
        seasons.newSkyboxMaterial = &winter;
        seasons.newSkyboxMaterial1 = &summer;
        seasons.skyboxManager = &seasons;
        // Stands in for a level that sets its own sky as it loads. The restore has to come later
        // than this, or the player's choice would be overwritten.
        e.system<Renderer>().settings().skybox = &level_sky;  // the level's own, at its start
        e.frame();
        EXPECT_EQ(sky()->name, "Level");  // not before a tenth of a second
        run_seconds(0.2);
        EXPECT_EQ(sky()->name, expected) << level << " " << chosen;
        // The message follows the match of the name, not the change of sky: on level 1 with
        // "Summer" it is logged although the level's sky stays.
        EXPECT_EQ(logged(LogLevel::info, "Skychange"), std::string(chosen) != "Autumn");
        // The materials go as well, because the next round creates new ones under the same names.
        for (GameObject* g :
             {&o, &winter.game_object(), &summer.game_object(), &level_sky.game_object()})
            e.destroy(*g);
        e.frame();
    }
}

TEST_F(World, SeasonButtonsSetTheSkyAndStoreItsName) {
    Material &winter = material("Winter"), &summer = material("Summer");
    auto& seasons = e.create_object("seasons").add_component<SkyboxManager>();
    seasons.newSkyboxMaterial = &winter;
    seasons.newSkyboxMaterial1 = &summer;
    seasons.skyboxManager = &seasons;
    e.frame();
    // Takes effect within the call, with no frame needed. It writes the same store key that the
    // delayed restore reads, which is how the choice reaches the next level.
    seasons.SummerSkyboxChange();
    EXPECT_EQ(sky(), &summer);
    EXPECT_EQ(seasons.currenntSkyboxName, "Summer");
    EXPECT_EQ(e.store().get_string("currentSkyboxName"), "Summer");
}

TEST_F(World, RotateSkyBoxTurnsWithGameTimeAndLogsOnce) {
    Material& clear = material("Clear");
    e.system<Renderer>().settings().skybox = &clear;
    e.create_object("turner").add_component<RotateSkyBox>();
    run_seconds(10);
    // 12 degrees in 10 seconds is 1.2 a second, or 0.02 a frame, so the tolerance allows about two
    // frames of difference.
    EXPECT_NEAR(clear.get_float("_Rotation"), 12, 0.05f);
    // With time stopped the frames still run, so a turn counted per frame or by real time would
    // move on from 12 here.
    e.time().set_time_scale(0);
    run_seconds(10);
    EXPECT_NEAR(clear.get_float("_Rotation"), 12, 0.05f);
    std::size_t first = Log::instance().find("RotateSkyBox");
    ASSERT_NE(first, Log::npos);
    // The search resumes just past the first entry. After 1200 frames, a message written on each
    // update would be found again.
    EXPECT_EQ(Log::instance().find("RotateSkyBox", first + 1), Log::npos);
}

// ------------------------------------------------------------------ props and the bus

TEST_F(World, BoatStopsForTheBusAndMovesOnThreeSecondsAfterItLeftEvenIfItCameBack) {
    GameObject& boat = e.create_object("boat");
    auto& mover = boat.add_component<kit::WaypointMover>();
    boat.add_component<AIBoat>();
    e.frame();
    e.send_contact(boat, ContactKind::trigger_enter, bus_contact());
    EXPECT_FALSE(mover.enabled());
    e.send_contact(boat, ContactKind::trigger_exit, bus_contact());
    run_seconds(1);
    e.send_contact(boat, ContactKind::trigger_enter, bus_contact());
    run_seconds(1.9);
    EXPECT_FALSE(mover.enabled());
    run_seconds(0.2);
    EXPECT_TRUE(mover.enabled());  // the first exit's restart, with the bus inside again
    // The bus object has no tag yet at this point, so "Car" is the only tag the boat can go by,
    // and it must keep moving.
    Contact car{nullptr, &bus, "Car"};
    e.send_contact(boat, ContactKind::trigger_enter, car);
    EXPECT_TRUE(mover.enabled());
    // The bus's contacts come from its body, a child of the object tagged "Player".
    bus.set_tag("Player");
    // This contact carries an empty tag, so the boat can only know the bus by looking up from the
    // body to its tagged parent.
    GameObject& body = e.create_object("Body", &bus);
    e.send_contact(boat, ContactKind::trigger_enter, {nullptr, &body, ""});
    EXPECT_FALSE(mover.enabled());
}

TEST_F(World, GateOpensForTheBusAndClosesBehindIt) {
    GameObject& gate = e.create_object("gate");
    auto& animator = gate.add_component<Animator>();
    animator.add_parameter("open");
    animator.add_parameter("close");
    GameObject& sensor = e.create_object("sensor");
    // The sensor and the gate are separate objects, linked only by this reference. The two flags
    // have to swap together, since leaving both set would ask the animator to open and close at
    // once.
    sensor.add_component<Gateopen>().Parking_gate = &gate;
    e.frame();
    e.send_contact(sensor, ContactKind::trigger_enter, bus_contact());
    EXPECT_TRUE(animator.get_bool("open"));
    EXPECT_FALSE(animator.get_bool("close"));
    e.send_contact(sensor, ContactKind::trigger_exit, bus_contact());
    EXPECT_FALSE(animator.get_bool("open"));
    EXPECT_TRUE(animator.get_bool("close"));
}

// Each bus seats its own figures, from figure 1 on; walkers past its last figure are hidden and
// reported without touching any figure.
TEST_F(World, DoorCatcherSeatsEachWalkerInTheSelectedBusFromFigureOne) {
    // Pointers to members let the loops reach the four separately named lists by bus index.
    Mode1Gameplay::Objects Mode1Gameplay::*const kSeated[] = {
        &Mode1Gameplay::Filled_Character_Bus1, &Mode1Gameplay::Filled_Character_Bus2,
        &Mode1Gameplay::Filled_Character_Bus3, &Mode1Gameplay::Filled_Character_Bus4};
    for (int selected = 0; selected < 4; ++selected) {
        SCOPED_TRACE(selected);
        Log::instance().clear();
        PlaySelection::_index = selected;
        GameObject& holder = e.create_object("gameplay");
        holder.set_active(false);  // its figures only: the controller never starts here
        auto& game = holder.add_component<Mode1Gameplay>();
        // Three hidden figures for each bus, children of the holder. As they all start inactive,
        // an active one afterwards can only have been seated by the catcher.
        for (auto field : kSeated)
            for (int k = 0; k < 3; ++k) {
                GameObject& figure = e.create_object("figure", &holder);
                figure.set_active(false);
                (game.*field).push_back(&figure);
            }
        GameObject& door = e.create_object("door");
        auto& catcher = door.add_component<characterdestroyFirstMode>();
        catcher.Game = &game;
        e.frame();

        // The tag "character2" differs from "character" by one digit. A rider who is getting off
        // must be neither hidden nor counted, so the tag has to match in full.
        GameObject& leaving = e.create_object("rider");
        e.send_contact(door, ContactKind::trigger_enter, {nullptr, &leaving, "character2"});
        EXPECT_TRUE(leaving.active_self());
        EXPECT_EQ(catcher.Count, 0);
        std::vector<GameObject*> walkers;
        // The count goes up first and then serves as the index: walker 1 shows figure 1, walker 2
        // shows figure 2, and walker 3 would need index 3 in a list that ends at 2. Figure 0 is
        // never shown.
        for (int k = 0; k < 3; ++k) {
            walkers.push_back(&e.create_object("walker"));
            e.send_contact(door, ContactKind::trigger_enter,
                           {nullptr, walkers.back(), "character"});
        }
        for (GameObject* w : walkers) EXPECT_FALSE(w->active_self());
        EXPECT_EQ(catcher.character_destroy.get(), walkers.back());
        // The walker without a seat is counted too, and is hidden like the others.
        EXPECT_EQ(catcher.Count, 3);
        // The loop variable hides the fixture's bus object inside these loops. Going through all
        // four lists shows that the buses not selected stay empty.
        for (int bus = 0; bus < 4; ++bus)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ((game.*kSeated[bus])[std::size_t(k)]->active_self(),
                          bus == selected && k > 0)
                    << "bus " << bus << " figure " << k;
        EXPECT_TRUE(logged(LogLevel::error, "walker 3 has no seated figure in bus " +
                                                std::to_string(selected) + " (it has 3)"));
        e.destroy(holder);
        e.destroy(door);
        e.frame();
    }
}

TEST_F(World, CutsceneEffectHidesThePanelAndGoesOnAnyOfItsKeys) {
    for (Key key : {Key::x, Key::z, Key::c}) {
        GameObject& panel = e.create_object("panel");
        // A Ref turns false once its object is destroyed, which is what the checks below read. A
        // plain reference would dangle by then.
        Ref<GameObject> effect = &e.create_object("effect");
        effect->add_component<csDestroyEffect>().compltPanel = &panel;
        e.frame();
        e.send_contact(*effect, ContactKind::trigger_enter, {nullptr, &bus, "enter"});
        EXPECT_FALSE(panel.active_self());
        // W is not one of the keys, so the effect must survive it. It stays held while the real
        // key goes down, which must not matter.
        e.system<Input>().set_key(Key::w, true);
        e.frame();
        EXPECT_TRUE(effect);
        e.system<Input>().set_key(key, true);
        e.frame();
        EXPECT_FALSE(effect);
        // Otherwise W and this round's key would still be down when the next effect appears, and
        // that one would go before its own key is tried.
        e.system<Input>().release_all();
        e.frame();
    }
}

// Seen from above, the sign lies at (10, 10) from the camera, so facing away gives (0.707, 0,
// 0.707). The camera is 20 higher, which would tilt the sign if the turn used more than the
// vertical axis.
TEST_F(World, BillboardTurnsAboutTheVerticalOnlyToFaceAwayFromTheCamera) {
    GameObject& eye = e.create_object("camera");
    eye.add_component<Camera>();
    eye.transform().set_position({0, 20, 0});
    GameObject& sign = e.create_object("sign");
    sign.transform().set_position({10, 0, 10});
    sign.add_component<Billboard>();
    e.frame();
    Vec3 forward = sign.transform().rotation() * Vec3{0, 0, 1};
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(forward.y, 0, 1e-4f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-4f);
}

TEST_F(World, TurntableTurnsItsDegreesPerSecondOfGameTime) {
    GameObject& table = e.create_object("table");
    table.add_component<Rotatecamera>().rotationSpeed = 90;
    run_seconds(1);
    // One frame turns the table 1.5 degrees, so the tolerance fails a single missed or extra
    // frame.
    EXPECT_NEAR(table.transform().rotation().euler_degrees().y, 90, 0.5f);
}

TEST_F(World, ListEntryZoomsFromTheTriggerHeightUp) {
    GameObject& entry = e.create_object("entry");
    auto& rect = entry.add_component<ui::RectTransform>();
    entry.transform().set_local_scale({1, 2, 1});
    auto& zoom = e.create_object("zoom").add_component<CursorSelector>();
    zoom.zoomedElement = &rect;
    // The trigger height of 100 is itself included. At 250 the scale is still 4 and not 8, so the
    // zoom works from the original scale and does not double again each frame.
    for (auto [y, scale_y] : {std::pair{99.0f, 2.0f}, {100.0f, 4.0f}, {250.0f, 4.0f}}) {
        rect.anchored_position.y = y;
        e.frame();
        EXPECT_FLOAT_EQ(entry.transform().local_scale().y, scale_y) << y;
    }
}

TEST_F(World, StorePageBillboardOpensOnlyWhenItsColliderIsPressed) {
    e.system<ui::UiSystem>().set_screen_size({1280, 720});
    GameObject& eye = e.create_object("camera");
    eye.add_component<Camera>();
    GameObject& board = e.create_object("board");
    board.transform().set_position({0, 0, 20});
    board.add_component<BoxCollider>().set_size({4, 4, 1});
    auto& link = e.create_object("link").add_component<Button1>();
    link.button = &board;
    link.address = "https://example.org/another-game";
    e.frame();
    auto& device = e.system<kit::DeviceServices>();
    e.system<ui::UiSystem>().click({100, 100});  // beside the board
    e.run_frames(2);
    EXPECT_EQ(device.last_opened_url(), "");
    // The centre of a 1280 by 720 screen. The camera stands at the origin and the board is centred
    // 20 ahead on the z axis, so the ray through this point meets its collider.
    e.system<ui::UiSystem>().click({640, 360});  // straight at it
    e.run_frames(2);
    EXPECT_EQ(device.last_opened_url(), "https://example.org/another-game");
}

// ------------------------------------------------------------------ animated surfaces

TEST_F(World, WavesHeaveTheInteriorWithinTheirHeightAndKeepTheBorderFlat) {
    // Ten cells a side make 11 by 11 vertices, 121 in all, numbered row by row.
    e.system<MeshLibrary>().add("pond", std::make_shared<MeshData>(WC15PRO::grid_mesh(10, {})));
    GameObject& pond = e.create_object("pond");
    auto& renderer = pond.add_component<MeshRenderer>();
    renderer.mesh = "pond";
    auto& waves = pond.add_component<WC15PRO>();
    float highest = 0;
    for (int frame = 0; frame < 300; ++frame) {
        e.frame();
        // Looked up afresh each frame through the renderer's current mesh name, as the waves may
        // put the moving water under a name other than "pond".
        const MeshData* water = e.system<MeshLibrary>().find(renderer.mesh);
        ASSERT_NE(water, nullptr);
        for (int i = 0; i < 121; ++i) {
            float y = water->vertices[std::size_t(i)].position.y;
            // The first and last column, then the first row (0 to 10) and the last row (110 to
            // 120).
            bool border = i % 11 == 0 || i % 11 == 10 || i < 11 || i > 109;
            if (border) {
                ASSERT_EQ(y, 0) << "vertex " << i;
            }
            ASSERT_LE(std::abs(y), waves.wavesHeight + 1e-4f) << "vertex " << i;
            highest = std::max(highest, std::abs(y));
        }
    }
    // A surface that never moved would pass the border and height checks, so some vertex must
    // really have risen or sunk.
    EXPECT_GT(highest, 0.1f);
    EXPECT_NEAR(waves.iterator, 300 * 0.015f, 1e-3f);
    // Vertex 12 after the last frame: h of (dt + 12 + iterator before the frame's step).
    float p = 1.0f / 60 + 12 + 299 * 0.015f;
    // Vertex 12 is the first one inside the border. Here p is about 16.50, which gives a height of
    // about 0.211. The iterator steps after the heights are computed, hence 299 steps in p but 300
    // in the check above.
    EXPECT_NEAR(e.system<MeshLibrary>().find(renderer.mesh)->vertices[12].position.y,
                0.3f * std::sin(p) * std::cos(p * 0.2f), 1e-3f);
    EXPECT_NE(e.system<MeshLibrary>().find("pond")->vertices[12].position.y, 0.5f);
}

TEST_F(World, ScrollingTexturesFollowGameTime) {
    Material& belt = material("belt");
    auto& scroll = e.create_object("scroll").add_component<texture_offset>();
    scroll.ThisMat = &belt;
    // With both flags set only one takes effect, and it moves the x offset backwards: speed 2 for
    // one second gives -2, while the y offset stays 0.
    scroll.x = scroll.y = true;
    scroll.speed = 2;
    GameObject& river = e.create_object("river");
    Material& water = material("water");
    river.add_component<MeshRenderer>().materials = {&water};
    river.add_component<Animationtexture>();
    run_seconds(1);
    EXPECT_NEAR(belt.main_texture_offset.x, -2, 0.05f);  // y wins over x
    EXPECT_EQ(belt.main_texture_offset.y, 0);
    EXPECT_NEAR(water.main_texture_offset.x, -0.5f, 0.01f);
    // Hiding the renderer stops the writes to the material, but the component's own offset runs on
    // from -0.5 to -1, so the texture would jump when shown again.
    river.get_component<MeshRenderer>()->set_enabled(false);
    run_seconds(1);
    EXPECT_NEAR(water.main_texture_offset.x, -0.5f, 0.01f);
    EXPECT_NEAR(river.get_component<Animationtexture>()->uvOffset.x, -1, 0.01f);
}

// ------------------------------------------------------------------ stopwatch, odometer, pacer

TEST_F(World, LevelTimerShowsWholeMinutesAndSeconds) {
    // Seconds are cut, not rounded, or 59.99 would read "01:00". There is no hours field: an hour
    // is "60:00", and the minutes grow to three digits at 100.
    for (auto [seconds, text] : {std::pair{75.4f, "01:15"},
                                 {59.99f, "00:59"},
                                 {0.0f, "00:00"},
                                 {3600.0f, "60:00"},
                                 {6000.0f, "100:00"}})
        EXPECT_EQ(LevelTimer::format(seconds), text) << seconds;
}

TEST_F(World, LevelTimerCountsScaledTimeUntilStopped) {
    GameObject& o = e.create_object("timer");
    auto& text = o.add_component<ui::Text>();
    auto& timer = o.add_component<LevelTimer>();
    timer.timerText = &text;
    // The odd half second keeps the readings clear of a change of digit. At triple speed, 10 s add
    // 30, so 65.5 becomes 95.5, shown as "01:35".
    run_seconds(65.5);
    EXPECT_EQ(text.text, "01:05");
    e.time().set_time_scale(3);
    run_seconds(10);
    EXPECT_EQ(text.text, "01:35");
    timer.StopTimer();
    run_seconds(10);
    EXPECT_EQ(text.text, "01:35");
    timer.ResetTimer();
    e.frame();
    // One frame at triple speed adds at most 0.05 s, so this reads zero whether or not a reset
    // also starts the timer again.
    EXPECT_EQ(text.text, "00:00");
}

// The odometer shows the metres moved since it started; the frame's own distance goes to the F3
// overlay's figures while the overlay shows, and away with the odometer.
TEST_F(World, OdometerShowsTheTotalAndTheOverlayThisFramesDistance) {
    GameObject& o = e.create_object("odometer");
    auto& text = o.add_component<ui::Text>();
    o.add_component<DistanceMeasure>().distanceText = &text;
    auto& renderer = e.system<engine::Renderer>();
    const auto& notes = renderer.overlay_notes;
    e.frame();
    o.transform().set_position({1, 0, 0});
    e.frame();
    EXPECT_EQ(text.text, "1 m");
    EXPECT_EQ(notes.count(DistanceMeasure::kOverlayNote), 0u) << "no overlay, no figure";
    renderer.show_overlay = true;
    // From (1, 0, 0) this moves 3 along x and 4 along z, a distance of 5, which takes the total
    // from 1 to 6.
    o.transform().set_position({4, 0, 4});
    e.frame();
    EXPECT_EQ(text.text, "6 m");
    EXPECT_EQ(notes.at(DistanceMeasure::kOverlayNote), "5 m");
    e.frame();
    EXPECT_EQ(text.text, "6 m");  // standing still: the total stays
    EXPECT_EQ(notes.at(DistanceMeasure::kOverlayNote), "0 m");
    o.transform().set_position({4, 0, 5.5f});
    e.frame();
    EXPECT_EQ(text.text, "7 m");  // whole metres
    e.destroy(o);
    e.frame();
    // The text cuts 7.5 to whole metres, but the total behind it keeps the fraction and is logged
    // in full when the odometer goes.
    EXPECT_TRUE(logged(LogLevel::info, "Total distance travelled:7.5"));
    EXPECT_EQ(notes.count(DistanceMeasure::kOverlayNote), 0u);
}

// A clock that runs between frames: each reading moves it on a little, a sleep by its length.
class LiveClock : public ClockSource {
public:
    // Returns the time from one frame's start to the next, so whatever the last frame slept, spun
    // or stalled is part of it. The first call returns 0.
    std::int64_t next_frame_ticks() override {
        std::int64_t d = now_ - frame_start_;
        frame_start_ = now_;
        now_ += seconds_to_ticks(0.002);  // the frame's own work
        return d;
    }
    bool live() const override { return true; }
    // Each reading costs 0.05 ms. A loop that spins until a given time therefore ends, where a
    // clock standing still would hold it for ever.
    std::int64_t now_ticks() const override { return now_ += seconds_to_ticks(0.00005); }
    void sleep_milliseconds(int ms) override {
        slept_ms += ms;
        now_ += seconds_to_ticks(ms / 1000.0);
    }
    void stall(double seconds) { now_ += seconds_to_ticks(seconds); }
    int slept_ms = 0;

private:
    mutable std::int64_t now_ = 0;
    std::int64_t frame_start_ = 0;
};

TEST(FramePacer, HoldsSixtyFramesASecondOnAFixedScheduleAndReanchorsAfterAStall) {
    auto owned = std::make_unique<LiveClock>();
    // The engine takes ownership of the clock below, so this reference is the only way left to
    // reach it. It stays valid as long as the engine lives.
    LiveClock& clock = *owned;
    EngineConfig config;
    config.clock = std::move(owned);
    Engine e(std::move(config));
    auto& pacer = e.create_object("pacer").add_component<FrameRateManager>();
    EXPECT_FALSE(e.system<Renderer>().vsync());
    // With vsync off and a target this high, the engine's own limits stay out of the way and the
    // pacer alone sets the rhythm.
    EXPECT_EQ(e.time().target_frame_rate(), 9999);
    float begin = pacer.CurrentFrameTime;
    e.run_frames(61);
    // 60 paced frames after the first: one second on the schedule, with sleeps that leave 10 ms
    // of each frame's 16.7 to the spin.
    EXPECT_NEAR(pacer.CurrentFrameTime - begin, 1.0f, 1e-4f);
    // The spin moves in steps of 0.05 ms, so the clock ends each frame just past the scheduled
    // time. Overshoots must not add up over 60 frames.
    EXPECT_NEAR(clock.now_ticks() / double(kTicksPerSecond), pacer.CurrentFrameTime, 0.001);
    // Each frame has about 16.7 ms, of which 2 go to work and 10 are left to the spin. That leaves
    // about 4.7, or 4 whole milliseconds of sleep, within the 3 to 5 allowed.
    EXPECT_GE(clock.slept_ms, 60 * 3);
    EXPECT_LE(clock.slept_ms, 60 * 5);
    clock.stall(2);
    e.frame();
    // After the 2 s stall the schedule starts again from the present. Keeping the old one would
    // let some 120 frames run unpaced to catch up.
    EXPECT_NEAR(pacer.CurrentFrameTime, clock.now_ticks() / double(kTicksPerSecond), 0.001);
    // A rate of 0 has no frame length to divide out, so it turns pacing off: the schedule stands
    // still and nothing sleeps.
    pacer.TargetFrameRate = 0;
    float held = pacer.CurrentFrameTime;
    int slept = clock.slept_ms;
    e.run_frames(5);
    EXPECT_EQ(pacer.CurrentFrameTime, held);
    EXPECT_EQ(clock.slept_ms, slept);
}

TEST(FramePacer, OnTheVirtualClockKeepsItsScheduleWithoutWaiting) {
    Engine e;
    auto& pacer = e.create_object("pacer").add_component<FrameRateManager>();
    e.run_frames(121);
    // 121 frames make 120 paced ones, and 120 / 60 is 2 seconds on the schedule.
    EXPECT_NEAR(pacer.CurrentFrameTime, 2, 1e-4f);  // paced after each frame but the first
}

}  // namespace
