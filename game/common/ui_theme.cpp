// The game's UI theme values (see ui_theme.h).
#include "game/common/ui_theme.h"

namespace game {

namespace {

// Fills the engine's own Theme fields and the game's extra styles in one object.
GameTheme make_theme() {
    GameTheme t;
    t.reference_resolution = {1920, 1080};
    t.screen_match = engine::ui::ScreenMatch::expand;
    t.text = colours::kText;
    t.dark_text = {0.1f, 0.1f, 0.14f, 1};
    t.text_size = 40;
    t.backdrop = colours::kBackdrop;
    t.box = colours::kCard;
    // The caption grows with the button up to its cap: 0.42 of a 110-unit button gives 46.2, and
    // from about 115 units up it stays at 48.
    t.button = {.face = colours::kButton,
                .caption_inset = {16, 8},
                .caption_scale = 0.42f,
                .caption_max = 48};
    t.slider = {.track = {0.25f, 0.3f, 0.42f, 1},
                .fill = colours::kButton,
                .knob = colours::kText,
                .knob_scale = {1.4f, 1.4f}};
    t.scrollbar = {.track = {0.2f, 0.25f, 0.35f, 1}, .handle = colours::kGold};
    t.input = {.face = {0.95f, 0.95f, 0.97f, 1},
               .text = {0.08f, 0.1f, 0.16f, 1},
               .hint = {0.45f, 0.47f, 0.52f, 1},
               .text_size = 44,
               .hint_size = 40,
               .inset = {40, 10},
               .character_limit = 16};
    // On a 110-unit button 0.45 would give 49.5, so the cap of 40 decides.
    t.reward_button = {.face = colours::kRewardButton,
                       .sprite = "reward_card",
                       .caption_scale = 0.45f,
                       .caption_max = 40};
    // 22 on the driving screen's 80-unit switches.
    t.city_button = {
        .face = {0.15f, 0.35f, 0.75f, 0.9f}, .caption_scale = 22.0f / 80, .caption_max = 36};
    // A scale of 0 leaves caption_max as the one caption size: 28 here.
    t.offroad_button = {.face = {0.12f, 0.32f, 0.7f, 0.92f}, .caption_scale = 0, .caption_max = 28};
    t.dialog_button = {.face = {0.16f, 0.36f, 0.75f, 1}, .caption_scale = 0, .caption_max = 40};
    t.icon_button = {.face = {0.15f, 0.35f, 0.75f, 0.9f}};
    t.icon_button_lit = {.face = colours::kLit};
    t.drawer = colours::kDrawer;
    return t;
}

}  // namespace

const GameTheme& ui_theme() {
    // Built on the first call and shared by later ones. The language runs this initialisation once
    // even when threads race to it, and the reference stays valid until the program exits.
    static const GameTheme theme = make_theme();
    return theme;
}

}  // namespace game
