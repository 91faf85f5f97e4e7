// The widgets' own rules: slider values and listeners, image fills, scrollbar steps, input
// fields (limit, keyboard, focus, listeners), event triggers and the paged scroll view.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/registry.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/engine/ui_fixture.h"

namespace ui_test {
namespace {

// NaN compares false with every number, so a clamp made of plain comparisons can let it through.
// The tables below expect it to end as 0.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// ------------------------------------------------------------------ registry

TEST_F(UiTest, WidgetsAreRegisteredUnderTheirNamesWithTheirFields) {
    const engine::Registry& registry = engine::Registry::instance();
    for (const char* name : {"Canvas", "RectTransform", "Image", "Text", "Button", "Slider",
                             "InputField", "Scrollbar", "ScrollView", "EventTrigger"})
        EXPECT_NE(registry.find(name), nullptr) << name;
    // The four interactive widgets also answer to their common base name, so a lookup by
    // "Selectable" accepts any of them.
    for (const char* name : {"Button", "Slider", "InputField", "Scrollbar"})
        EXPECT_TRUE(registry.find(name)->answers_to("Selectable")) << name;
    Button& b = button("Play", canvas, {0, 0});
    std::string error;
    RectTransform& rt = *b.game_object().get_component<RectTransform>();
    // Two steps can fail here: finding the field fills `error`, while `assign` returns its own
    // message, empty on success. The dotted path reaches one component of the vector.
    ASSERT_EQ(engine::resolve_field(rt, "size_delta.x", error).assign("320"), "") << error;
    EXPECT_EQ(rt.size_delta.x, 320);
    ASSERT_EQ(engine::resolve_field(b, "interactable", error).assign("false"), "") << error;
    EXPECT_FALSE(b.interactable);
    Image& image = *b.game_object().get_component<Image>();
    EXPECT_EQ(engine::resolve_field(image, "color.a", error).to_text(), "1") << error;
}

// ------------------------------------------------------------------ slider

class UiSlider : public UiTest {
protected:
    // The body runs after the members below have been initialised, so the slider already exists
    // when the listener is added.
    UiSlider() {
        slider.on_value_changed.add_listener([this](float v) { heard.push_back(v); });
    }
    // 1000 x 40 at the canvas centre: x 460..1460.
    Slider& slider = element("slider", canvas, {0, 0}, {1000, 40}).add_component<Slider>();
    std::vector<float> heard;
};

// The click gives 0.25 and is heard. The silent set moves the value to 0.9, so the
// `set_value(0.9f)` that follows finds nothing to change and stays quiet too; 0.4 is a real change
// and is heard.
TEST_F(UiSlider, UserMovesNotifyAndSilentSetsDoNot) {
    ui.click(at({-250, 0}));
    slider.set_value_without_notify(0.9f);
    slider.set_value(0.9f);  // no change, no call
    slider.set_value(0.4f);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.4f}));
    EXPECT_FLOAT_EQ(slider.value(), 0.4f);
}

// The pointer is a quarter of the way from the left, which is three quarters from the right, where
// this direction starts: 10 + 0.75 * 10 = 17.5. The second click would give 12.5 if the slider
// still listened.
TEST_F(UiSlider, PointerFollowsTheDirectionAndIgnoresANonInteractableSlider) {
    slider.set_range(10, 20);
    slider.direction = Direction::right_to_left;
    ui.click(at({-250, 0}));
    EXPECT_FLOAT_EQ(slider.value(), 17.5f);
    slider.interactable = false;
    ui.click(at({250, 0}));
    EXPECT_FLOAT_EQ(slider.value(), 17.5f);
}

struct Rounding {
    float min, max, input, want;
};

class WholeNumbers : public UiSlider, public ::testing::WithParamInterface<Rounding> {};

TEST_P(WholeNumbers, RoundAndClamp) {
    const Rounding& r = GetParam();
    slider.set_range(r.min, r.max);
    slider.set_whole_numbers(true);
    slider.set_value(r.input);
    EXPECT_EQ(slider.value(), r.want);
}

// Halves go up here, 2.5 to 3, and not to the even neighbour. -1.6 becomes -2, so values are
// rounded to the nearest number and not cut towards zero. Inputs outside the range end at its
// nearer limit.
INSTANTIATE_TEST_SUITE_P(Ui, WholeNumbers,
                         ::testing::Values(Rounding{0, 9, 3.4f, 3}, Rounding{0, 9, 3.6f, 4},
                                           Rounding{0, 9, 2.5f, 3}, Rounding{0, 9, -2, 0},
                                           Rounding{0, 9, 12.7f, 9}, Rounding{-5, 5, -1.6f, -2},
                                           Rounding{0, 9, kNaN, 0}));

// Narrowing the range to 0..50 pulls 80 down to 50, and that counts as a change the listener
// hears. Setting 20 then gives 20 / 50 = 0.4 for the anchors: the fill stretches from 0 to 0.4,
// the handle has both anchors at 0.4.
TEST_F(UiSlider, ANewRangeReclampsTheValueAndTheFillAndHandleShowIt) {
    RectTransform& fill =
        *element("fill", slider.game_object(), {0, 0}, {0, 0}).get_component<RectTransform>();
    RectTransform& handle =
        *element("handle", slider.game_object(), {0, 0}, {20, 40}).get_component<RectTransform>();
    // Both rects are children of the slider's object, because the anchors written to them are
    // fractions of their parent.
    slider.fill_rect = &fill;
    slider.handle_rect = &handle;
    slider.set_range(0, 100);
    slider.set_value(80);
    slider.set_range(0, 50);
    EXPECT_EQ(slider.value(), 50);
    slider.set_value(20);
    EXPECT_EQ(heard, (std::vector<float>{80, 50, 20}));
    EXPECT_FLOAT_EQ(fill.anchor_min.x, 0);
    EXPECT_FLOAT_EQ(fill.anchor_max.x, 0.4f);
    EXPECT_FLOAT_EQ(handle.anchor_min.x, 0.4f);
    EXPECT_FLOAT_EQ(handle.anchor_max.x, 0.4f);
    // Setting the value moves the anchors; the screen rect follows with the layout. The centre is
    // the left edge 460 plus 0.4 * 1000.
    ui.layout();
    EXPECT_NEAR(handle.screen_rect().center().x, 460 + 400, 1e-3f);
}

// ------------------------------------------------------------------ image fill

struct Fill {
    FillMethod method;
    float input, want;
};

class ImageFill : public ::testing::TestWithParam<Fill> {};

// Uses a bare engine without canvas or layout, as the clamp depends on the image alone. The same
// limits are tried for both fill methods, so neither can skip the clamp.
TEST_P(ImageFill, IsClampedToZeroToOne) {
    engine::Engine e;
    Image& image = e.create_object("bar").add_component<Image>();
    image.fill_method = GetParam().method;
    image.set_fill_amount(GetParam().input);
    EXPECT_EQ(image.fill_amount(), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, ImageFill,
    ::testing::Values(Fill{FillMethod::horizontal, 0.3f, 0.3f},
                      Fill{FillMethod::horizontal, -0.5f, 0}, Fill{FillMethod::horizontal, 1.7f, 1},
                      Fill{FillMethod::radial360, 0.75f, 0.75f}, Fill{FillMethod::radial360, 2, 1},
                      Fill{FillMethod::radial360, -3, 0}, Fill{FillMethod::radial360, kNaN, 0}));

// ------------------------------------------------------------------ scrollbar

TEST_F(UiTest, ScrollbarSnapsToItsStepsAndItsHandleFollowsThePointer) {
    // With size 0.2 the handle can travel over the remaining 0.8 of the track, so at value 0.5 it
    // starts at 0.5 * 0.8 = 0.4 and ends at 0.6.
    Scrollbar& bar = element("bar", canvas, {0, 0}, {1000, 40}).add_component<Scrollbar>();
    RectTransform& handle =
        *element("handle", bar.game_object(), {0, 0}, {0, 0}).get_component<RectTransform>();
    bar.handle_rect = &handle;
    bar.set_size(0.2f);
    std::vector<float> heard;
    bar.on_value_changed.add_listener([&](float v) { heard.push_back(v); });
    ui.click(at({0, 0}));  // the handle's centre at the middle of the track
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);
    EXPECT_FLOAT_EQ(handle.anchor_min.x, 0.4f);
    EXPECT_FLOAT_EQ(handle.anchor_max.x, 0.6f);
    // Five steps mean five positions with four gaps: 0, 0.25, 0.5, 0.75 and 1. So 0.3 snaps to
    // 0.25. The value 2 is clamped to 1, and since it is set silently it is missing from `heard`.
    bar.number_of_steps = 5;
    bar.set_value(0.3f);
    EXPECT_FLOAT_EQ(bar.value(), 0.25f);
    bar.set_value_without_notify(2);
    EXPECT_FLOAT_EQ(bar.value(), 1);
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 0.25f}));
}

// ------------------------------------------------------------------ input field

class UiInputField : public UiTest {
protected:
    UiInputField() {
        field.on_value_changed.add_listener([this](const std::string& s) { heard.push_back(s); });
        field.on_end_edit.add_listener(
            [this](const std::string& s) { heard.push_back("end " + s); });
        // The display text and the hint are declared after the field, so they are connected in the
        // constructor's body, when all of them exist.
        field.text_component = &shown;
        field.placeholder = &hint;
    }
    GameObject& object = element("field", canvas, {0, 0}, {400, 60});
    InputField& field = object.add_component<InputField>();
    Text& shown = element("text", object, {0, 0}, {400, 60}).add_component<Text>();
    GameObject& hint = element("hint", object, {0, 0}, {400, 60});
    std::vector<std::string> heard;
};

// "Çağrı" has 5 code points but 8 bytes, so a limit counted in bytes would cut it earlier,
// possibly inside a letter. The hint is shown just while the text is empty, and a silent set
// updates it as well.
TEST_F(UiInputField, TheLimitCountsCodePointsAndTheDisplayFollows) {
    field.character_limit = 4;
    field.set_text("Çağrı");
    EXPECT_EQ(field.text(), "Çağr");
    EXPECT_EQ(shown.text, "Çağr");
    EXPECT_FALSE(hint.active_self());
    field.set_text_without_notify("");
    EXPECT_TRUE(hint.active_self());
    EXPECT_EQ(heard, (std::vector<std::string>{"Çağr"}));
}

// With a limit of 3, "dé" leaves room for one more code point, so "xy" adds x alone. Backspace
// takes that x away again and submit reports the end. "A" comes before the focus and "z" after it
// is gone, so both are dropped.
TEST_F(UiInputField, KeysReachTheFocusedFieldUntilSubmit) {
    field.character_limit = 3;
    ui.text_input("A");
    EXPECT_EQ(field.text(), "");  // not focused yet
    ui.click(at());
    EXPECT_TRUE(field.focused());
    ui.text_input("dé");
    ui.text_input("xy");
    ui.backspace();
    ui.submit();
    ui.text_input("z");
    EXPECT_FALSE(field.focused());
    EXPECT_EQ(heard, (std::vector<std::string>{"dé", "déx", "dé", "end dé"}));
}

// The field is 60 tall, so a click 300 higher misses it and ends the edit with a notification. The
// second time the field loses its focus by being deactivated, and `heard` must not gain another
// "end" entry.
TEST_F(UiInputField, APressElsewhereEndsTheEditButClosingThePanelDoesNotNotify) {
    ui.click(at());
    ui.text_input("Bo");
    ui.click(at({0, 300}));
    EXPECT_FALSE(field.focused());
    ui.click(at());
    object.set_active(false);
    EXPECT_EQ(ui.focused_field(), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"Bo", "end Bo"}));
}

// The click does hit the field, but the press must not give it the focus.
TEST_F(UiInputField, ANonInteractableFieldTakesNoFocus) {
    field.interactable = false;
    ui.click(at());
    EXPECT_FALSE(field.focused());
}

// ------------------------------------------------------------------ event trigger

TEST_F(UiTest, EventTriggerRunsItsPointerEntries) {
    EventTrigger& trigger =
        element("wheel", canvas, {0, 0}, {300, 300}).add_component<EventTrigger>();
    std::vector<std::string> heard;
    trigger.entry(TriggerEvent::pointer_down).add_listener([&] { heard.push_back("down"); });
    trigger.entry(TriggerEvent::pointer_up).add_listener([&] { heard.push_back("up"); });
    trigger.entry(TriggerEvent::pointer_click).add_listener([&] { heard.push_back("click"); });
    // A full click runs down, up and click in that order. The second release is 500 away, outside
    // the half width of 150: the trigger that was pressed still gets its "up", but no "click".
    ui.click(at());
    ui.pointer_down(at());
    ui.pointer_up(at({500, 0}));
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up", "click", "down", "up"}));
}

// ------------------------------------------------------------------ paged scroll view

class UiPagedView : public UiTest {
protected:
    // A 1000-wide view at the canvas centre (x 460..1460) with four pages of page buttons.
    UiPagedView() {
        // The content hangs on the view's left edge and is 4000 wide, four times the view. Page n
        // is therefore shown when the content's x is -1000 * n, which the position checks below
        // rely on.
        RectTransform& c = *content_object.get_component<RectTransform>();
        c.anchor_min = {0, 0};
        c.anchor_max = {0, 1};
        c.pivot = {0, 0.5f};
        c.size_delta = {4000, 0};
        view.content = &c;
        for (int i = 0; i < 4; ++i) {
            GameObject& page =
                element("page" + std::to_string(i), content_object, {0, 0}, {1000, 0});
            RectTransform& rt = *page.get_component<RectTransform>();
            // Each page takes a quarter of the content through its anchors. The zero `size_delta`
            // then replaces the size given at creation, so the page is exactly 4000 / 4 = 1000
            // wide.
            rt.anchor_min = {0.25f * float(i), 0};
            rt.anchor_max = {0.25f * float(i + 1), 1};
            rt.size_delta = {0, 0};
            button("button" + std::to_string(i), page, {0, 0}, {400, 300});
        }
    }
    // Starts at the view's centre, on the visible page's button, so each swipe also tests that a
    // drag does not click what lies under it. The stop halfway makes the view see a movement
    // before the release.
    void swipe(float dx) {
        ui.pointer_down(at());
        ui.pointer_move(at({dx / 2, 0}));
        ui.pointer_up(at({dx, 0}));
    }
    // Declared in the order of use: the view is added to its object, and the content becomes that
    // object's child.
    GameObject& view_object = element("view", canvas, {0, 0}, {1000, 600});
    ScrollView& view = view_object.add_component<ScrollView>();
    GameObject& content_object = element("content", view_object, {0, 0}, {0, 0});
};

struct Swipe {
    int start;
    float dx;
    int want;
};

class Swipes : public UiPagedView, public ::testing::WithParamInterface<Swipe> {};

// A position equal to the page number right after the release means that the view snaps at once,
// with no frames run in between. `clicks` stays empty even for the 40 unit swipes that turn no
// page.
TEST_P(Swipes, TurnOnePageBeyondTheThresholdAndNeverPastTheEnds) {
    view.set_page(GetParam().start);
    swipe(GetParam().dx);
    EXPECT_EQ(view.current_page(), GetParam().want);
    EXPECT_FLOAT_EQ(view.position(), float(GetParam().want));
    EXPECT_TRUE(clicks.empty());
}

// A negative dx moves to the next page. -900 turns one page just as -120 does, so the length does
// not add pages. A swipe of 40 falls back to where it began, and a pull outwards on page 0 or 3
// stays there.
INSTANTIATE_TEST_SUITE_P(Ui, Swipes,
                         ::testing::Values(Swipe{0, -120, 1}, Swipe{1, -900, 2}, Swipe{2, 120, 1},
                                           Swipe{0, 300, 0}, Swipe{3, -300, 3}, Swipe{1, -40, 1},
                                           Swipe{1, 40, 1}));

// During the drag the position is a fraction, 250 / 1000 = 0.25 of a page. Releasing there
// completes the turn to page 1. The layout call must come before each look at the content's x, and
// before the click, which has to find button1 at the centre.
TEST_F(UiPagedView, ContentFollowsTheDragAndThePageButtonsStayClickable) {
    ui.pointer_down(at());
    ui.pointer_move(at({-250, 0}));
    EXPECT_FLOAT_EQ(view.position(), 0.25f);
    ui.layout();
    EXPECT_FLOAT_EQ(content_object.get_component<RectTransform>()->anchored_position.x, -250);
    ui.pointer_up(at({-250, 0}));
    ui.layout();
    EXPECT_FLOAT_EQ(content_object.get_component<RectTransform>()->anchored_position.x, -1000);
    ui.click(at());
    EXPECT_EQ(clicks, (std::vector<std::string>{"button1"}));
}

TEST_F(UiPagedView, ALinkedScrollbarShowsThePositionAndDrivesTheView) {
    Scrollbar& bar = element("bar", canvas, {0, -400}, {1000, 40}).add_component<Scrollbar>();
    view.scrollbar = &bar;
    swipe(-200);
    // Four pages have three gaps between them, so page 1 is 1 / 3 on the bar. The other way round
    // 0.9 * 3 gives position 2.7, whose nearest page is 3. Driven by the bar, the view does not
    // snap: the content stays at -2700.
    EXPECT_FLOAT_EQ(bar.value(), 1.0f / 3);
    bar.set_value(0.9f);
    ui.layout();
    EXPECT_FLOAT_EQ(view.position(), 2.7f);
    EXPECT_EQ(view.current_page(), 3);
    EXPECT_FLOAT_EQ(content_object.get_component<RectTransform>()->anchored_position.x, -2700);
}

}  // namespace
}  // namespace ui_test
