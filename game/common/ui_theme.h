// The game's look for every screen made with the engine's UI maker (written down in docs/ui.md):
// the front end's colours, panels, buttons, sliders and fields, the one rounded shape of every
// button face and box, and the button styles of the reward panels, the two driving screens and
// their icon buttons. Canvases are laid out for a 1920 × 1080 reference screen and keep the whole
// reference area visible at any window shape (1280 × 720 and 1560 × 720 show every control, the
// wider screen with more room at the sides; 1024 × 768 with more room above and below). Buttons
// are at least 110 units tall, a thumb's width on a phone, except the level screens' small ones.
// Banners take the top middle (the garage, settings and level selection) or the bottom (the main
// panel), a band 120 units tall and 768 wide at any window shape (the ad screen keeps its whole
// area visible too): titles sit below the first, and the main panel's buttons above the second.
#pragma once

#include "engine/core/engine.h"
#include "engine/ui/theme.h"
#include "engine/ui/ui_maker.h"

namespace game {

namespace colours {
inline constexpr engine::Color kBackdrop{0.07f, 0.1f, 0.18f, 1};
inline constexpr engine::Color kShade{0, 0, 0, 0.72f};
inline constexpr engine::Color kCard{0.12f, 0.17f, 0.3f, 0.96f};
inline constexpr engine::Color kButton{0.15f, 0.42f, 0.85f, 1};
inline constexpr engine::Color kGo{0.16f, 0.66f, 0.32f, 1};
inline constexpr engine::Color kWarn{0.86f, 0.3f, 0.22f, 1};
inline constexpr engine::Color kGold{0.98f, 0.78f, 0.2f, 1};
inline constexpr engine::Color kText{1, 1, 1, 1};
inline constexpr engine::Color kRewardButton{0.96f, 0.62f, 0.12f, 1};
inline constexpr engine::Color kRewardPanel{0.07f, 0.11f, 0.22f, 0.96f};
// A driving aid that is on (its lamps lit, its sound playing), and the aids drawer's box.
inline constexpr engine::Color kLit{0.98f, 0.72f, 0.2f, 0.95f};
inline constexpr engine::Color kDrawer{0.05f, 0.08f, 0.16f, 0.82f};
}  // namespace colours

// A thumb's width, and the least a tapped control of the driving screens measures across in
// canvas units. Their canvases show a unit at least kThumbMm / kSmallestTap millimetres on a
// screen that tells its density (a phone): so laid out, they keep to a canvas of about
// 1715 × 844 units on a phone held sideways, and every tapped control shows 9 mm or more.
inline constexpr float kThumbMm = 9;
inline constexpr float kSmallestTap = 110;
inline constexpr float kThumbUnitMm = kThumbMm / kSmallestTap;

// The top banner's band on the front end's 1920 × 1080 reference area, and where a centred panel
// of that height stands for its top edge to keep a little clear of the band.
inline constexpr float kBannerBand = 120;
inline constexpr float centre_below_banner(float height) {
    return 1080.0f / 2 - kBannerBand - 10 - height / 2;
}

struct GameTheme : engine::ui::Theme {
    // The reward panels' buttons: orange cards.
    engine::ui::ButtonStyle reward_button;
    // The city driving screen's switches and its panels' buttons, captions growing with them.
    engine::ui::ButtonStyle city_button;
    // The off-road driving screen's and panels' buttons, one caption size.
    engine::ui::ButtonStyle offroad_button;
    // The alert dialog's answers.
    engine::ui::ButtonStyle dialog_button;
    // The driving aids' icon buttons (drive_screen.h): a switch that is off, or none, and one
    // that is on; and the box of the aids drawer.
    engine::ui::ButtonStyle icon_button;
    engine::ui::ButtonStyle icon_button_lit;
    engine::Color drawer;
};

const GameTheme& ui_theme();

// The shape of every button face and box: a rounded box whose corners keep their shape at any
// size, tinted by the face's colour.
inline constexpr const char* kFaceSprite = "ui_face";
// Adds the theme's pictures to the engine's texture library, once.
void add_theme_pictures(engine::Engine& e);

// A maker of UI in the game's look.
inline engine::ui::UiMaker ui_maker(engine::Engine& e) {
    add_theme_pictures(e);
    return {e, ui_theme()};
}

}  // namespace game
