// Rect transform layout: anchors, pivots, offsets and local scales through the hierarchy under
// a canvas, the canvas scaling modes, and the pointer meeting the laid-out rectangles.
#include <gtest/gtest.h>

#include "tests/engine/ui_fixture.h"

namespace ui_test {
namespace {

// Sets anchors, scales and screen sizes by hand, has the UI system lay the elements out, and
// compares the results with rectangles worked out beforehand. Screen rectangles are in pixels with
// y upward, and corners may be off by a hundredth of a pixel. The two parameterised suites run one
// table row per test, on a fresh engine and canvas. Inputs are set before layout(), as the
// rectangles are read straight after it; the closing click test relies on click() without calling
// layout() itself.
void expect_rect(Rect got, Rect want) {
    EXPECT_NEAR(got.min.x, want.min.x, 0.01f);
    EXPECT_NEAR(got.min.y, want.min.y, 0.01f);
    EXPECT_NEAR(got.max.x, want.max.x, 0.01f);
    EXPECT_NEAR(got.max.y, want.max.y, 0.01f);
}

// A 1280x720 screen shows the 1920x1080 reference layout at this scale.
constexpr float k = 2.0f / 3.0f;

// One element and where it should land. The anchors pick a span of the parent, size_delta is added
// to its length, and the pivot fixes which point stays put. StretchedWithMargins is 1920 - 300 =
// 1620 wide and centred, hence 150 to 1770; TopRightCornerByItsPivot has its pivot at (1890, 1020)
// and extends left and down from there.
struct Placement {
    const char* name;
    Vec2 anchor_min, anchor_max, pivot, position, size_delta;
    Rect reference;  // in the 1920x1080 reference layout
};

class PlacedUnderAScaledCanvas : public UiTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(PlacedUnderAScaledCanvas, LandsOnTheExpectedScreenRectangle) {
    const Placement& p = GetParam();
    // Both axes give 2/3 here, so the expected rectangles don't depend on how the canvas weighs
    // width against height.
    ui.set_screen_size({1280, 720});
    GameObject& o = engine.create_object("element", &canvas);
    RectTransform& rt = o.add_component<RectTransform>();
    rt.anchor_min = p.anchor_min;
    rt.anchor_max = p.anchor_max;
    rt.pivot = p.pivot;
    rt.anchored_position = p.position;
    rt.size_delta = p.size_delta;
    ui.layout();
    expect_rect(rt.screen_rect(), {p.reference.min * k, p.reference.max * k});
    EXPECT_EQ(rt.canvas(), canvas.get_component<Canvas>());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Ui, PlacedUnderAScaledCanvas,
    ::testing::Values(
        //        name, anchor min, anchor max, pivot, position, size delta,
        //        the rectangle in reference units (the screen shows it at 2/3)
        Placement{"Centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {300, 150},
                  {{810, 465}, {1110, 615}}},
        Placement{"TopRightCornerByItsPivot", {1, 1}, {1, 1}, {1, 1}, {-30, -60}, {300, 150},
                  {{1590, 870}, {1890, 1020}}},
        Placement{"BottomLeftPivotOffset", {0, 0}, {0, 0}, {0, 0}, {90, 30}, {300, 150},
                  {{90, 30}, {390, 180}}},
        Placement{"StretchedWithMargins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-300, -150},
                  {{150, 75}, {1770, 1005}}},
        Placement{"StretchedShrinksTowardsItsPivot", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {-300, -150},
                  {{0, 0}, {1620, 930}}},
        Placement{"StretchedAcrossTheTopBand", {0, 1}, {1, 1}, {.5f, 1}, {0, -30}, {0, 120},
                  {{0, 930}, {1920, 1050}}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(UiTest, LocalScaleScalesTheElementAndItsChildrenAboutItsPivot) {
    GameObject& panel = element("panel", canvas, {0, 0}, {400, 200});
    RectTransform& panel_rt = *panel.get_component<RectTransform>();
    panel_rt.pivot = {0, 0};
    panel_rt.anchored_position = {-200, -100};  // the rectangle still spans 760..1160, 440..640
    panel.transform().set_local_scale({2, 0.5f, 1});
    GameObject& child = element("child", panel, {0, 0}, {100, 100});
    ui.layout();
    // The pivot at (760, 440) stays put while the size becomes 800 x 100; scaling about the centre
    // would span 560 to 1360 across instead.
    expect_rect(panel_rt.screen_rect(), {{760, 440}, {1560, 540}});
    // The child sits at the panel's centre (200, 100 in its units), scaled as the panel is.
    expect_rect(child.get_component<RectTransform>()->screen_rect(),
                {{760 + 150 * 2, 440 + 50 * 0.5f}, {760 + 250 * 2, 440 + 150 * 0.5f}});
    // This is the child's top right corner, 100 x 25 pixels from its centre; undoing the scale of
    // 2 and 0.5 gives 50 x 50 units from its pivot.
    Vec2 local = child.get_component<RectTransform>()->screen_to_local({1260, 515});
    EXPECT_NEAR(local.x, 50, 1e-3f);
    EXPECT_NEAR(local.y, 50, 1e-3f);
}

TEST_F(UiTest, AnObjectWithoutARectTransformTakesItsParentsRectangle) {
    GameObject& panel = element("panel", canvas, {100, 0}, {400, 200});
    GameObject& group = engine.create_object("group", &panel);
    GameObject& child = element("child", group, {0, 0}, {100, 50});
    // anchor_max stays at the centre, so the anchors span the panel's lower left quarter,
    // 860..1060 by 440..540. Adding the size delta of 100 x 50 about its middle gives 300 x 150
    // from (810, 415), which shows that the panel's size reaches the child through the group.
    child.get_component<RectTransform>()->anchor_min = {0, 0};
    ui.layout();
    expect_rect(child.get_component<RectTransform>()->screen_rect(), {{810, 415}, {1110, 565}});
}

struct Scaling {
    const char* name;
    ScaleMode mode;
    ScreenMatch match;
    float weight;
    Vec2 screen;
    // Expected pixels per canvas unit. At 3840 x 540 the axis ratios are 2 and 0.5, so a weight of
    // 0.5 gives sqrt(2 * 0.5) = 1, where a plain average would give 1.25. Expand takes the smaller
    // ratio, shrink the larger.
    float factor;
    float pixels_per_mm = 0;  // the screen's density; 0: unknown
    // Least physical size of a unit; 0 sets no floor. At 96 / 25.4 pixels a millimetre, 0.08 mm is
    // about 0.3 pixels, below the reference's 2/3, so the floor changes nothing there.
    float min_unit_mm = 0;
};

class CanvasScale : public UiTest, public ::testing::WithParamInterface<Scaling> {};

TEST_P(CanvasScale, GivesTheFactorAndTheCanvasSize) {
    const Scaling& s = GetParam();
    Canvas& c = *canvas.get_component<Canvas>();
    c.scale_mode = s.mode;
    c.screen_match = s.match;
    c.match = s.weight;
    // Set for every row, though just the constant_pixel_size rows expect 2; the others would fail
    // if it leaked into their scale.
    c.scale_factor = 2;
    c.min_unit_mm = s.min_unit_mm;
    ui.set_screen_size(s.screen);
    ui.set_pixels_per_mm(s.pixels_per_mm);
    ui.layout();
    EXPECT_NEAR(ui.scale_of(c), s.factor, 1e-4f);
    // In canvas units, so a smaller factor means a larger canvas: 1280 x 1024 at 2/3 is 1920 x
    // 1536.
    Rect r = canvas.get_component<RectTransform>()->rect();
    EXPECT_NEAR(r.width(), s.screen.x / s.factor, 0.01f);
    EXPECT_NEAR(r.height(), s.screen.y / s.factor, 0.01f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Ui, CanvasScale,
    ::testing::Values(
        Scaling{"SameProportions", ScaleMode::scale_with_screen_size,
                ScreenMatch::match_width_or_height, 0, {1280, 720}, k},
        Scaling{"MatchWidth", ScaleMode::scale_with_screen_size,
                ScreenMatch::match_width_or_height, 0, {1280, 1024}, k},
        Scaling{"MatchHeight", ScaleMode::scale_with_screen_size,
                ScreenMatch::match_width_or_height, 1, {1280, 1024}, 1024.0f / 1080},
        Scaling{"HalfwayIsTheGeometricMean", ScaleMode::scale_with_screen_size,
                ScreenMatch::match_width_or_height, 0.5f, {3840, 540}, 1},
        Scaling{"ExpandKeepsTheWholeReferenceVisible", ScaleMode::scale_with_screen_size,
                ScreenMatch::expand, 0, {1280, 1024}, k},
        Scaling{"ExpandOnAWideScreen", ScaleMode::scale_with_screen_size,
                ScreenMatch::expand, 0, {2560, 720}, k},
        Scaling{"ShrinkFillsTheScreen", ScaleMode::scale_with_screen_size,
                ScreenMatch::shrink, 0, {2560, 720}, 2560.0f / 1920},
        Scaling{"ConstantPixelSize", ScaleMode::constant_pixel_size,
                ScreenMatch::match_width_or_height, 0, {1280, 720}, 2},
        // A phone sideways (16 pixels a millimetre): a unit of 0.08 mm at the least is 1.28
        // pixels, more than the 1107 / 1080 the reference alone would give.
        Scaling{"ASmallDenseScreenShowsAUnitAtItsLeast", ScaleMode::scale_with_screen_size,
                ScreenMatch::expand, 0, {2250, 1107}, 1.28f, 16, 0.08f},
        Scaling{"AnUnknownDensityKeepsTheReferenceScale", ScaleMode::scale_with_screen_size,
                ScreenMatch::expand, 0, {2250, 1107}, 1107.0f / 1080, 0, 0.08f},
        Scaling{"ALargeScreenKeepsTheReferenceScale", ScaleMode::scale_with_screen_size,
                ScreenMatch::expand, 0, {1280, 720}, k, 96 / 25.4f, 0.08f},
        Scaling{"AConstantPixelSizeIsKeptAtAnyDensity", ScaleMode::constant_pixel_size,
                ScreenMatch::match_width_or_height, 0, {1280, 720}, 2, 16, 0.08f}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(UiTest, AClickOnAScaledScreenHitsTheLaidOutButton) {
    ui.set_screen_size({1280, 720});
    GameObject& corner = element("corner", canvas, {0, 0}, {300, 150});
    RectTransform& rt = *corner.get_component<RectTransform>();
    // With the position left at zero, the element's bottom right corner sits on the screen's,
    // covering pixels 1080..1280 by 0..100.
    rt.anchor_min = rt.anchor_max = rt.pivot = {1, 0};
    Button& b = corner.add_component<Button>();
    b.add_listener([this] { clicks.push_back("corner"); });
    // (1030, 120) would be inside a button of 300 x 150 unscaled pixels, so a hit test that
    // skipped the canvas scale would record a click here.
    ui.click({1280 - 250, 120});  // outside: the button is 200 x 100 pixels here
    ui.click({1280 - 10, 10});
    EXPECT_EQ(clicks, (std::vector<std::string>{"corner"}));
}

}  // namespace
}  // namespace ui_test
