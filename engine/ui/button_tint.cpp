/*
 * Derives an image's drawn colour from the live state of a button on the same object, testing
 * states by precedence: not interactable beats held down, which beats hovered.
 */
#include "engine/ui/button_tint.h"

#include <optional>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {

// The tints of a button's picture, as a player expects them.
constexpr float kHoverTint = 0.9f, kPressedTint = 0.72f, kDisabledTint = 0.6f,
                kDisabledAlpha = 0.5f;

Color times(Color c, float k, float alpha = 1) {
    return {c.r * k, c.g * k, c.b * k, c.a * alpha};
}

}  // namespace

Color shown_color(const UiSystem& ui, const Image& image) {
    Color tint = image.color;
    auto* button = image.game_object().get_component<Button>();
    if (!button || !button->enabled()) return tint;
    std::optional<Vec2> at = ui.pointer_position();
    if (!button->interactable) return times(tint, kDisabledTint, kDisabledAlpha);
    if (ui.is_pressed(*button)) return times(tint, kPressedTint);
    // Hover needs the pick to land on this button, so a pointer over an element covering it gives
    // no tint.
    if (at && ui.pick(*at).press == button) return times(tint, kHoverTint);
    return tint;
}

}  // namespace engine::ui
