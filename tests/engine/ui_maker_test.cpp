// The UI maker: buttons' captions as their style says, the theme's canvas fit, what lets the
// pointer through and what takes it, and the slider and scroll view it puts together.
#include <gtest/gtest.h>

#include "engine/ui/ui_maker.h"
#include "tests/engine/ui_fixture.h"

namespace ui_test {
namespace {

using engine::Color;
using engine::Transform;

// Has one UiMaker build widgets from a theme, then inspects the components it made or clicks on
// them to see which one reacts. Tests change the theme after the maker is constructed but before
// they ask it for a widget, so they rely on the maker seeing those later changes. Most widgets go
// on the fixture's canvas, while the theme's canvas fit is tested on a canvas the maker builds
// itself.
class UiMakerTest : public UiTest {
protected:
    Theme theme;
    // Must stay declared after theme: members are built in declaration order, and the maker is
    // given the theme here.
    UiMaker make{engine, theme};

    // Finds the caption by the child name "Label", and gives null when there is no such child,
    // which is how a button without a caption is recognised.
    static Text* caption_of(Button& b) {
        Transform* label = b.game_object().transform().find("Label");
        return label ? label->game_object().get_component<Text>() : nullptr;
    }
};

struct CaptionCase {
    const char* what;
    ButtonStyle style;
    Vec2 size;
    // caption_scale times the button's height, up to caption_max: 0.4 * 100 = 40, but 0.4 * 200 =
    // 80 stops at 48. A scale of 0 gives caption_max itself. The full height counts even with an
    // inset: 0.5 * 100 = 50, not half of 92.
    int font_size;
    // The button's size less the inset, which is a total for both sides: 200 - 16 = 184, not 168.
    Vec2 box;
    Color colour;
};

class Captions : public UiMakerTest, public ::testing::WithParamInterface<CaptionCase> {};

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDark{0.1f, 0.1f, 0.14f, 1};

TEST_P(Captions, FollowTheStyle) {
    const CaptionCase& c = GetParam();
    Button& b = make.button("B", canvas, {0, 0}, c.size, "Go", c.style);
    Text* label = caption_of(b);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Go");
    EXPECT_EQ(label->font_size, c.font_size);
    EXPECT_EQ(label->game_object().get_component<RectTransform>()->size_delta, c.box);
    EXPECT_EQ(label->color, c.colour);
    // A caption that took the pointer would cover the button's own face.
    EXPECT_FALSE(label->raycast_target);
    EXPECT_EQ(b.game_object().get_component<Image>()->color, c.style.face);
}

INSTANTIATE_TEST_SUITE_P(
    UiMaker, Captions,
    ::testing::Values(
        CaptionCase{"grows with the height",
                    {.caption_scale = 0.4f, .caption_max = 48},
                    {300, 100},
                    40,
                    {300, 100},
                    kWhite},
        CaptionCase{"stops at its largest",
                    {.caption_scale = 0.4f, .caption_max = 48},
                    {300, 200},
                    48,
                    {300, 200},
                    kWhite},
        CaptionCase{"one size without a scale",
                    {.caption_scale = 0, .caption_max = 28},
                    {300, 200},
                    28,
                    {300, 200},
                    kWhite},
        CaptionCase{"inset from the edges",
                    {.caption_inset = {16, 8}, .caption_scale = 0.5f, .caption_max = 99},
                    {200, 100},
                    50,
                    {184, 92},
                    kWhite},
        CaptionCase{"dark on a light face",
                    {.face = {0.98f, 0.78f, 0.2f, 1}, .caption_scale = 0.5f, .caption_max = 99},
                    {200, 100},
                    50,
                    {200, 100},
                    kDark}),
    [](const auto& info) {
        // Test names can't contain spaces, so "grows with the height" becomes
        // "grows_with_the_height".
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(UiMakerTest, AButtonWithoutCaptionHasNoLabelAndAnotherFaceKeepsTheStyle) {
    theme.button.sprite = "card";
    Button& plain = make.button("Plain", canvas, {0, 0}, {100, 100}, "");
    EXPECT_EQ(caption_of(plain), nullptr);
    // Passing a colour in place of a style replaces the face and keeps the rest of theme.button,
    // here the sprite.
    Button& red = make.button("Red", canvas, {0, 0}, {100, 100}, "Stop", Color{1, 0, 0, 1});
    const Image& face = *red.game_object().get_component<Image>();
    EXPECT_EQ(face.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(face.sprite, "card");
}

TEST_F(UiMakerTest, ACanvasFitsTheThemesReferenceAndAnchorsPlaceFromTheCorner) {
    theme.reference_resolution = {1920, 1080};
    theme.match = 1;  // fit the height: 720 / 1080
    GameObject& screen = make.canvas("Screen").game_object();
    GameObject& corner = make.element("Corner", screen, {-100, -50}, {200, 100}, kTopRight);
    // Wider than the reference's proportions on purpose: fitting the width would give 0.8125
    // instead of 2/3, and the element would be 162.5 pixels wide rather than 133.3.
    ui.set_screen_size({1560, 720});
    ui.layout();
    const Rect r = corner.get_component<RectTransform>()->screen_rect();
    const float k = 720.0f / 1080;
    EXPECT_NEAR(r.max.x, 1560, 0.01f);
    EXPECT_NEAR(r.min.x, 1560 - 200 * k, 0.01f);
    EXPECT_NEAR(r.max.y, 720, 0.01f);
    EXPECT_NEAR(r.min.y, 720 - 100 * k, 0.01f);
}

TEST_F(UiMakerTest, TextAndImagesLetThePointerThroughPanelsTakeIt) {
    Button& below_text = button("BelowText", canvas, {-500, 0});
    make.text("Caption", below_text.game_object(), {0, 0}, {200, 100}, "Hello");
    make.image("Picture", canvas, {-500, 0}, {200, 100}, "coin");
    button("BelowPanel", canvas, {500, 0});
    // Made after the button and larger than it, so it lies over the whole of it and keeps the
    // second click from being recorded.
    make.panel("Cover", canvas, {500, 0}, {300, 200}, Color{0, 0, 0, 0.5f});
    ui.click(at({-500, 0}));
    ui.click(at({500, 0}));
    EXPECT_EQ(clicks, std::vector<std::string>{"BelowText"});
}

TEST_F(UiMakerTest, ASliderFollowsAPressOverItsFillAndKnob) {
    theme.slider.knob_scale = {0.5f, 2};
    Slider& s = make.slider("Volume", canvas, {0, 0}, {400, 40});
    ASSERT_TRUE(s.fill_rect);
    ASSERT_TRUE(s.handle_rect);
    // knob_scale is in slider heights: 40 * 0.5 = 20 and 40 * 2 = 80.
    EXPECT_EQ(s.handle_rect->size_delta, (Vec2{20, 80}));
    ui.click(at({100, 0}));  // three quarters along, over the fill
    EXPECT_NEAR(s.value(), 0.75f, 0.01f);
    ui.click(at({100, 0}));  // now over the knob
    EXPECT_NEAR(s.value(), 0.75f, 0.01f);
}

TEST_F(UiMakerTest, AScrollViewsPagesStandSideBySideEachAsWideAsTheView) {
    ScrollView& view = make.scroll_view("View", canvas, {0, 0}, {600, 400}, 3);
    ASSERT_TRUE(view.content);
    ASSERT_EQ(view.page_count(), 3);
    // Pages count from 0 here but their names from 1, so this shows "Page2". The view spans
    // 660..1260 on screen, which puts the pages at 60, 660 and 1260.
    view.set_page(1);
    ui.layout();
    const Transform& pages = view.content->game_object().transform();
    for (int i = 0; i < 3; ++i) {
        const GameObject& page = pages.child(i).game_object();
        EXPECT_EQ(page.name(), "Page" + std::to_string(i + 1));
        const Rect r = page.get_component<RectTransform>()->screen_rect();
        EXPECT_NEAR(r.width(), 600, 0.01f);
        EXPECT_NEAR(r.min.x, 660 + 600 * float(i - 1), 0.01f) << i;  // page 2 on the view
    }
}

}  // namespace
}  // namespace ui_test
