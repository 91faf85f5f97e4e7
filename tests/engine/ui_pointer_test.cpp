// Pointer dispatch of the UI: which widget a click reaches (top-most, inactive, not
// interactable, disabled, across canvases), presses and drags, persistent listeners called
// through the registry, and the player's press, slide and type with their failures.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/input_field.h"
#include "engine/ui/player_actions.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/engine/ui_fixture.h"

namespace ui_test {
namespace {

using engine::ArgKind;
using engine::CommandArg;
using engine::Log;

// ------------------------------------------------------------------ which widget is hit

struct HitCase {
    // Becomes part of the generated test's name through the lambda at the end of the suite, so it
    // must be unique there and hold only letters, digits and underscores.
    const char* name;
    // Runs once both buttons exist and before the click, with the lower button passed first.
    std::function<void(Button& below, Button& above)> arrange;
    // An empty list covers two outcomes: a widget took the click without reporting it, or nothing
    // was there to hit.
    std::vector<std::string> want;  // the clicks heard after one click on the overlap
};

class ClickReaches : public UiTest, public ::testing::WithParamInterface<HitCase> {};

// Creation order makes "above" the later sibling. The two are centred 50 apart, so x = 10 lies on
// both and the outcome depends on stacking and state, not on position.
TEST_P(ClickReaches, TheTopMostHitWidget) {
    Button& below = button("below", canvas, {0, 0});
    Button& above = button("above", canvas, {50, 0});
    GetParam().arrange(below, above);
    ui.click(at({10, 0}));
    EXPECT_EQ(clicks, GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, ClickReaches,
    ::testing::Values(HitCase{"LaterSiblingIsOnTop", [](Button&, Button&) {}, {"above"}},
                      HitCase{"InactiveIsNotHitAndTheClickFallsThrough",
                              [](Button&, Button& a) { a.game_object().set_active(false); },
                              {"below"}},
                      HitCase{"NotInteractableBlocksWithoutClicking",
                              [](Button&, Button& a) { a.interactable = false; },
                              {}},
                      HitCase{"DisabledButtonOverItsImageBlocksLikeAPanel",
                              [](Button&, Button& a) { a.set_enabled(false); },
                              {}},
                      HitCase{"ImageThatIsNoRaycastTargetLetsItThrough",
                              [](Button&, Button& a) {
                                  // The disabled button alone would still block, as the case
                                  // before shows, because its image goes on catching the pointer.
                                  // The image has to stop being a raycast target as well before
                                  // "below" can hear the click.
                                  a.set_enabled(false);
                                  a.game_object().get_component<Image>()->raycast_target = false;
                              },
                              {"below"}},
                      HitCase{"BelowInactiveIsNotHitEither",
                              [](Button& b, Button& a) {
                                  a.game_object().set_active(false);
                                  b.game_object().set_active(false);
                              },
                              {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The parent spans x from -300 to 300, so the label at 150 to 250 lies inside it. The label has no
// button of its own, and its click is passed up to the parent's button. The child, in the middle,
// is hit before the parent beneath it.
TEST_F(UiTest, ChildIsOnTopOfItsParentAndItsLabelClicksIt) {
    Button& parent = button("parent", canvas, {0, 0}, {600, 300});
    button("child", parent.game_object(), {0, 0});
    GameObject& label = element("label", parent.game_object(), {200, 0}, {100, 50});
    label.add_component<Text>().text = "Go";
    ui.click(at());
    ui.click(at({200, 0}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"child", "parent"}));
}

// The clicks peel the stack from the top: the front widget is taken away after a click and the
// next click shows what lay under it. The camera canvas has the highest sort order, 9, and still
// is not reached while an overlay canvas has a button there.
TEST_F(UiTest, CanvasesStackOverlayAboveCameraThenBySortOrder) {
    GameObject& high_camera = make_canvas("high_camera", 9, RenderMode::camera);
    GameObject& top = make_canvas("top", 2);
    GameObject& middle = make_canvas("middle", 1);
    button("on_canvas", canvas, {0, 0});
    button("on_high_camera", high_camera, {0, 0});
    button("on_middle", middle, {0, 0});
    Button& on_top = button("on_top", top, {0, 0});
    ui.click(at());
    on_top.game_object().set_active(false);
    ui.click(at());
    // Disabling the Canvas component takes its whole content out of the hit test, although the
    // button on it stays active.
    middle.get_component<Canvas>()->set_enabled(false);
    ui.click(at());
    EXPECT_EQ(clicks, (std::vector<std::string>{"on_top", "on_middle", "on_canvas"}));
}

TEST_F(UiTest, ReleaseAwayFromThePressedButtonDoesNotClick) {
    button("a", canvas, {0, 0});
    button("b", canvas, {400, 0});
    // The 400 unit move stays far below this threshold, so the missing click comes from where the
    // finger was released and not from the press having turned into a drag.
    ui.drag_threshold = 1e6f;  // no widget takes a drag here anyway
    ui.pointer_down(at());
    EXPECT_TRUE(ui.pointer_held());
    ui.pointer_move(at({400, 0}));
    ui.pointer_up(at({400, 0}));
    EXPECT_FALSE(ui.pointer_held());
    // A release 20 across and 10 up is still on the same button, so a small shift between down and
    // up counts as a click.
    ui.pointer_down(at());
    ui.pointer_up(at({20, 10}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"a"}));
}

// Pads that say when they go down and up, as the driving screen's pedals listen.
class Fingers : public UiTest {
protected:
    // The listeners run long after this method has returned, so they hold their own copy of the
    // name; a reference to the parameter could dangle by then.
    EventTrigger& pad(const std::string& name, Vec2 center) {
        GameObject& o = element(name, canvas, center, {200, 200});
        o.add_component<Image>();
        auto& trigger = o.add_component<EventTrigger>();
        trigger.entry(TriggerEvent::pointer_down).add_listener([this, name] {
            heard.push_back(name + " down");
        });
        trigger.entry(TriggerEvent::pointer_up).add_listener([this, name] {
            heard.push_back(name + " up");
        });
        return trigger;
    }
    // All pads write to this one list, so a test can check the order of events across fingers as
    // well as their number.
    std::vector<std::string> heard;
};

// The last argument of the pointer calls is the finger's id. The pads are 200 wide, so "race"
// covers x from 500 to 700 and "left" from -700 to -500, and every press below lands well inside
// one of them.
TEST_F(Fingers, TwoFingersHoldTwoPadsAndEachLetsGoOfItsOwn) {
    pad("race", {600, 0});
    pad("left", {-600, 0});
    Button& horn = button("horn", canvas, {0, 300});
    ui.pointer_down(at({600, 0}), 1);
    ui.pointer_down(at({-600, 0}), 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"race down", "left down"}));

    // A third finger taps the horn while both pads stay held.
    ui.click(at({0, 300}), 3);
    EXPECT_EQ(clicks, std::vector<std::string>{"horn"});
    // Still the two downs from before: the third finger's tap neither released a held pad nor
    // pressed one again.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_FALSE(ui.is_pressed(horn));

    // Finger 2 lifts: only its pad goes up.
    ui.pointer_up(at({-600, 0}), 2);
    EXPECT_EQ(heard.back(), "left up");
    EXPECT_TRUE(ui.pointer_held(1));
    EXPECT_FALSE(ui.pointer_held(2));

    // Finger 1 slides off the race pad: it goes up then, coming back does not press it, and
    // the release is no click.
    ui.pointer_move(at({600, 50}), 1);
    // A height of 50 is within the pad's half height of 100, so the finger is still on it and no
    // event is added. The next move, to 400, leaves the pad.
    EXPECT_EQ(heard.size(), 3u);
    ui.pointer_move(at({600, 400}), 1);
    EXPECT_EQ(heard.back(), "race up");
    ui.pointer_move(at({600, 0}), 1);
    ui.pointer_up(at({600, 0}), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"race down", "left down", "left up", "race up"}));
    EXPECT_FALSE(ui.pointer_held());
}

// The pad spans x from -100 to 100, so both fingers are on it. It counts as one press: the second
// finger adds no second "down", and the first one lifting is silent.
TEST_F(Fingers, APadUnderTwoFingersGoesUpWhenTheLastLetsGo) {
    pad("brake", {0, 0});
    ui.pointer_down(at({-50, 0}), 1);
    ui.pointer_down(at({50, 0}), 2);
    ui.pointer_up(at({-50, 0}), 1);
    EXPECT_EQ(heard, std::vector<std::string>{"brake down"});
    ui.pointer_up(at({50, 0}), 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"brake down", "brake up"}));
}

// The track runs from x = -800 to 0. Finger 2 at -600 is 200 of 800 along, giving 0.25, and at
// -400 it is halfway, giving 0.5. Finger 1 moves in between; if the slider listened to it, the
// value would no longer be 0.25.
TEST_F(Fingers, ADragFollowsItsOwnFingerWhileAnotherHoldsAPad) {
    pad("race", {600, 0});
    GameObject& track = element("track", canvas, {-400, 0}, {800, 40});
    track.add_component<Image>();
    Slider& slider = track.add_component<Slider>();
    ui.pointer_down(at({600, 0}), 1);
    ui.pointer_down(at({-800, 0}), 2);  // the slider's left end
    ui.pointer_move(at({-600, 0}), 2);
    ui.pointer_move(at({610, 0}), 1);  // the pad's finger moves, the slider stays
    EXPECT_NEAR(slider.value(), 0.25f, 1e-4f);
    ui.pointer_move(at({-400, 300}), 2);  // off the track: a drag goes on
    EXPECT_NEAR(slider.value(), 0.5f, 1e-4f);
    ui.pointer_up(at({-400, 300}), 2);
    EXPECT_EQ(heard, std::vector<std::string>{"race down"});
    EXPECT_TRUE(ui.pointer_held(1));
}

// The track runs from -500 to 500, so the press at -250 gives 250 / 1000 = 0.25 and the move to 0
// gives 0.5. The release at 250 comes with no move before it and must still set 0.75, which makes
// three change events.
TEST_F(UiTest, ASliderFollowsThePressAndTheDrag) {
    GameObject& track = element("track", canvas, {0, 0}, {1000, 50});
    Slider& slider = track.add_component<Slider>();
    std::vector<float> heard;
    slider.on_value_changed.add_listener([&](float v) { heard.push_back(v); });
    ui.pointer_down(at({-250, 0}));
    ui.pointer_move(at({0, 0}));
    ui.pointer_up(at({250, 0}));
    // Stops the test here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_NEAR(heard[0], 0.25f, 1e-5f);
    EXPECT_NEAR(heard[1], 0.5f, 1e-5f);
    EXPECT_NEAR(slider.value(), 0.75f, 1e-5f);
}

// ------------------------------------------------------------------ persistent listeners

class UiTarget : public engine::Behaviour {
public:
    // The commands leave their trace here, with the argument as they received it, so one list
    // shows order, conversion and which calls did not happen.
    std::vector<std::string> heard;
    void Ping() { heard.push_back("ping"); }
    void Take(int n) { heard.push_back("take " + std::to_string(n)); }
    void Name(std::string s) { heard.push_back("name " + s); }
    // Stands for a command that fails while running, as opposed to a binding that is refused
    // before the call.
    void Fail() { throw std::runtime_error("refused"); }
};

// Bindings and log messages use the registered text "UiTestTarget", not the C++ class name.
// Commands are found by their text too, so renaming one here means changing the bindings and the
// expected messages below.
REGISTER_CLASS(UiTarget, "UiTestTarget") {
    b.command("Ping", &UiTarget::Ping)
        .command("Take", &UiTarget::Take)
        .command("Name", &UiTarget::Name)
        .command("Fail", &UiTarget::Fail);
}

// The kind says which field of the argument counts, so it has to be set together with the value. A
// default CommandArg serves the commands that take nothing.
CommandArg int_arg(int n) {
    CommandArg a;
    a.kind = ArgKind::integer;
    a.integer = n;
    return a;
}

CommandArg string_arg(std::string s) {
    CommandArg a;
    a.kind = ArgKind::string;
    a.string = std::move(s);
    return a;
}

class UiPersistentListeners : public UiTest {
protected:
    // The log is shared by the whole process, and the tests below count its lines. SetUp runs
    // after the members below are built, so lines logged while building them are dropped too.
    void SetUp() override { Log::instance().clear(); }
    // Must stay declared before target, whose initialiser uses it: members are initialised in the
    // order of their declaration.
    GameObject& target_object = engine.create_object("Game");
    UiTarget& target = target_object.add_component<UiTarget>();
    Button& play = button("Play", canvas, {0, 0});
};

TEST_F(UiPersistentListeners, CallTheRegisteredCommandWithTheirArgumentBeforeRuntimeListeners) {
    // Added first on purpose: it must still be heard last, after the three persistent listeners,
    // which keep the order in which they were added.
    play.add_listener([this] { target.heard.push_back("runtime"); });
    play.add_persistent_listener(target, "UiTestTarget", "Take", int_arg(7));
    // Bound to the object instead of its component; the class name then picks the component that
    // gets the call.
    play.add_persistent_listener(target_object, "UiTestTarget", "Name", string_arg("Ada"));
    play.add_persistent_listener(target, "UiTestTarget", "Ping");
    ui.click(at());
    EXPECT_EQ(target.heard, (std::vector<std::string>{"take 7", "name Ada", "ping", "runtime"}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
    EXPECT_TRUE(Log::instance().lines().empty());
    play.on_click.remove_all_listeners();  // the runtime ones: the scene's bindings stay
    target.heard.clear();
    ui.click(at());
    EXPECT_EQ(target.heard, (std::vector<std::string>{"take 7", "name Ada", "ping"}));
    // Still one entry after two clicks: what fills this list is a runtime listener as well, and it
    // was removed with the others.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}

TEST_F(UiPersistentListeners, DynamicListenerGetsTheEventValueInTheCommandsKind) {
    Slider& slider = element("level", canvas, {0, 300}, {500, 40}).add_component<Slider>();
    slider.set_range(0, 9);
    slider.on_value_changed.add_dynamic_listener(target, "UiTestTarget", "Take");
    slider.set_value(6.6f);
    InputField& field = element("name", canvas, {0, -300}, {500, 40}).add_component<InputField>();
    field.on_end_edit.add_dynamic_listener(target_object, "UiTestTarget", "Name");
    // Raises the event directly, so the test needs no focus and no typing.
    field.on_end_edit.invoke("test", "Bo");
    EXPECT_EQ(target.heard, (std::vector<std::string>{"take 7", "name Bo"}));
}

struct BadBinding {
    const char* name;
    // May differ from the target's real class, which is itself one of the faults tested.
    const char* class_name;
    const char* command;
    CommandArg arg;
    // Compared as the whole line, so a change to the wording, or to the button's path or name, has
    // to be made here too.
    const char* log_says;
};

class BadBindings : public UiPersistentListeners,
                    public ::testing::WithParamInterface<BadBinding> {};

// The bad binding is added before the good one, so hearing "ping" proves that an error does not
// end the round of listeners.
TEST_P(BadBindings, LogOneErrorLineAndTheOtherListenersStillRun) {
    const BadBinding& bad = GetParam();
    play.add_persistent_listener(target, bad.class_name, bad.command, bad.arg);
    play.add_persistent_listener(target, "UiTestTarget", "Ping");
    ui.click(at());
    EXPECT_EQ(target.heard, (std::vector<std::string>{"ping"}));
    ASSERT_EQ(Log::instance().lines().size(), 1u);
    EXPECT_EQ(Log::instance().lines()[0].level, engine::LogLevel::error);
    EXPECT_EQ(Log::instance().lines()[0].text, bad.log_says);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}

// The first three are refused without running a command, and their messages name the widget and
// the event. The last does run and throws, so its message names the command and the exception
// instead.
INSTANTIATE_TEST_SUITE_P(
    Ui, BadBindings,
    ::testing::Values(
        BadBinding{"UnknownCommand",
                   "UiTestTarget",
                   "Jump",
                   {},
                   "ui: Canvas/Play (Button) click: UiTestTarget has no command 'Jump'"},
        BadBinding{"WrongArgumentKind", "UiTestTarget", "Take", string_arg("x"),
                   "ui: Canvas/Play (Button) click: UiTestTarget.Take takes an int"},
        BadBinding{"WrongClass",
                   "Mode1Gameplay",
                   "Pause",
                   {},
                   "ui: Canvas/Play (Button) click: Game (UiTestTarget) is not a Mode1Gameplay"},
        BadBinding{
            "CommandThrows", "UiTestTarget", "Fail", {}, "UiTestTarget.Fail: exception: refused"}),
    [](const auto& info) { return std::string(info.param.name); });

// One binding holds the component and the other its object; both must notice that the target is
// gone and log the same text. Two lines also show that the first failure does not stop the second
// listener.
TEST_F(UiPersistentListeners, EachListenerOfADestroyedTargetLogsOneErrorLine) {
    play.add_persistent_listener(target, "UiTestTarget", "Ping");
    play.add_persistent_listener(target_object, "UiTestTarget", "Ping");
    // From here on target and target_object refer to a destroyed object, so the checks below read
    // only the log and the clicks.
    engine.destroy(target_object);
    ui.click(at());
    const std::string gone =
        "ui: Canvas/Play (Button) click: the target of UiTestTarget.Ping is gone";
    ASSERT_EQ(Log::instance().lines().size(), 2u);
    EXPECT_EQ(Log::instance().lines()[0].text, gone);
    EXPECT_EQ(Log::instance().lines()[1].text, gone);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}

// ------------------------------------------------------------------ the player's hand

class UiPlayerPress : public UiTest {
protected:
    // One test searches the shared log for a message, and a line left by an earlier test could
    // satisfy it wrongly.
    void SetUp() override { Log::instance().clear(); }
    // Gives the widgets a parent between them and the canvas, which shows up in the paths of the
    // messages as Canvas/Panel.
    GameObject& panel = element("Panel", canvas, {0, 0}, {1600, 900});
};

// An empty string means success; any other result is the reason for refusing.
TEST_F(UiPlayerPress, ClicksTheButtonAtItsCentre) {
    button("Play", panel, {300, -200});
    EXPECT_EQ(press(ui, *engine.find_path("Canvas/Panel/Play")), "");
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}

// A press acts like a finger: it taps the button's centre and lets whatever is on top take the
// click. Being covered is therefore no error, and the result is empty; only the log tells that
// another button got it. Slide and type differ and refuse.
TEST_F(UiPlayerPress, ACoveredButtonGetsNothingAndTheLogSaysWhatWasReached) {
    button("Back", panel, {0, 0});
    button("Front", panel, {50, 0});
    EXPECT_EQ(press(ui, *engine.find_path("Canvas/Panel/Back")), "");
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));
    EXPECT_NE(Log::instance().find("ui: press Canvas/Panel/Back: the click at (960.0, 540.0) "
                                   "reached Canvas/Panel/Front"),
              Log::npos);
}

struct Refusal {
    const char* name;
    // Gets the canvas and the panel besides the button, because a press can be refused for the
    // state of a parent.
    std::function<void(GameObject& canvas, GameObject& panel, Button& b)> arrange;
    const char* error;
};

class PressRefuses : public UiPlayerPress, public ::testing::WithParamInterface<Refusal> {};

// The empty click list matters as much as the message: a refusal must come before any pointer
// event is sent.
TEST_P(PressRefuses, WithAClearMessageAndClicksNothing) {
    Button& b = button("Play", panel, {0, 0});
    GetParam().arrange(canvas, panel, b);
    EXPECT_EQ(press(ui, b.game_object()), GetParam().error);
    EXPECT_TRUE(clicks.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ui, PressRefuses,
    ::testing::Values(
        Refusal{"Inactive",
                [](GameObject&, GameObject&, Button& b) { b.game_object().set_active(false); },
                "Canvas/Panel/Play is inactive"},
        Refusal{"InactiveParent", [](GameObject&, GameObject& p, Button&) { p.set_active(false); },
                "Canvas/Panel/Play is inactive (Canvas/Panel is inactive)"},
        Refusal{"Disabled", [](GameObject&, GameObject&, Button& b) { b.set_enabled(false); },
                "the Button of Canvas/Panel/Play is disabled"},
        Refusal{"NotInteractable",
                [](GameObject&, GameObject&, Button& b) { b.interactable = false; },
                "Canvas/Panel/Play is not interactable"},
        Refusal{"CanvasDisabled",
                [](GameObject& c, GameObject&, Button&) {
                    // The canvas object stays active and only its component is off, so the reason
                    // names the canvas and does not call the button inactive.
                    c.get_component<Canvas>()->set_enabled(false);
                },
                "the canvas Canvas is disabled"},
        Refusal{"OffScreen",
                [](GameObject&, GameObject&, Button& b) {
                    // The screen's centre is at x = 960, so an offset of 2000 puts the button's
                    // centre at 2960, the number in the message.
                    b.game_object().get_component<RectTransform>()->anchored_position = {2000, 0};
                },
                "Canvas/Panel/Play is off the screen (its centre is at (2960.0, 540.0))"},
        Refusal{"NotUnderACanvas",
                [](GameObject&, GameObject&, Button& b) { b.transform().set_parent(nullptr); },
                "Play is not under a canvas"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiPlayerPress, AnObjectWithoutAButtonCannotBePressed) {
    GameObject& picture = element("Picture", panel, {0, 0}, {100, 100});
    picture.add_component<Image>();
    EXPECT_EQ(press(ui, picture), "Canvas/Panel/Picture has no button");
}

// The cover spans x from -300 to 300 and y from -50 to 250, which takes in both centres: the
// slider's at y = 0 and the field's at y = 200. In screen terms these are 540 and 540 + 200 = 740,
// as in the messages.
TEST_F(UiPlayerPress, SlideAndTypeRefuseACoveredWidgetAndTouchNothing) {
    Slider& slider = element("Volume", panel, {0, 0}, {400, 40}).add_component<Slider>();
    InputField& field = element("Name", panel, {0, 200}, {400, 40}).add_component<InputField>();
    button("Cover", panel, {0, 100}, {600, 300});
    EXPECT_EQ(slide(ui, slider.game_object(), 0.5f),
              "Canvas/Panel/Volume is covered by Canvas/Panel/Cover at (960.0, 540.0)");
    EXPECT_EQ(type(ui, field.game_object(), "Ada"),
              "Canvas/Panel/Name is covered by Canvas/Panel/Cover at (960.0, 740.0)");
    EXPECT_EQ(slider.value(), 0.0f);
    EXPECT_EQ(field.text(), "");
    // The covering button must not hear anything either, so the check for a cover comes before the
    // press.
    EXPECT_TRUE(clicks.empty());
}

// One slide gives a single change event, and typing reports the whole text once, not letter by
// letter, before the edit ends. The value 0.25 is exact in binary, so its six printed decimals can
// be compared as text.
TEST_F(UiPlayerPress, SlideAndTypeRunTheListeners) {
    Slider& slider = element("Volume", panel, {0, 0}, {400, 40}).add_component<Slider>();
    InputField& field = element("Name", panel, {0, 200}, {400, 40}).add_component<InputField>();
    std::vector<std::string> heard;
    slider.on_value_changed.add_listener([&](float v) { heard.push_back(std::to_string(v)); });
    field.on_value_changed.add_listener([&](const std::string& s) { heard.push_back("+" + s); });
    field.on_end_edit.add_listener([&](const std::string& s) { heard.push_back("end " + s); });
    EXPECT_EQ(slide(ui, slider.game_object(), 0.25f), "");
    EXPECT_EQ(type(ui, field.game_object(), "Ada"), "");
    EXPECT_EQ(heard, (std::vector<std::string>{"0.250000", "+Ada", "end Ada"}));
    // Typing ends the edit and gives up the focus, so no field is left to take later input.
    EXPECT_EQ(ui.focused_field(), nullptr);
    slider.interactable = false;
    EXPECT_EQ(slide(ui, slider.game_object(), 0.75f), "Canvas/Panel/Volume is not interactable");
    // The refused slide to 0.75 leaves the value from the earlier one in place.
    EXPECT_EQ(slider.value(), 0.25f);
}

}  // namespace
}  // namespace ui_test
