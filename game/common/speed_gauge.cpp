// The speed gauge of speed_gauge.h.
#include "game/common/speed_gauge.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/world/SpeedFillUI.h"

namespace game {

namespace ui = engine::ui;

// Builds a white disc in code, leaving the colour to the tint of whichever widget draws it.
void add_dial_texture(engine::Engine& e) {
    auto& textures = e.system<engine::TextureLibrary>();
    // add_speed_gauge calls this each time, so a picture already stored under the name is kept and
    // not drawn again.
    if (textures.find(kDialSprite)) return;
    constexpr int kSize = 128;
    auto disc = std::make_shared<engine::TextureData>(kSize, kSize, engine::Color{1, 1, 1, 0});
    disc->repeat = false;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float dx = x + 0.5f - kSize / 2.0f, dy = y + 0.5f - kSize / 2.0f;
            // Distance in pixels from this pixel's centre to the rim, negative outside it. Clamped
            // to 0…1 it becomes the alpha: pixel (0, 63) lies 63.5 from the middle, so it gets
            // about 0.5, while corner (0, 0) gives about -25.8 and so 0.
            float edge = kSize / 2.0f - std::sqrt(dx * dx + dy * dy);
            disc->set(x, y, {1, 1, 1, std::clamp(edge, 0.0f, 1.0f)});
        }
    textures.add(kDialSprite, std::move(disc));
}

SpeedFillUI& add_speed_gauge(const ui::UiMaker& ui, engine::GameObject& parent, ui::Vec2 at,
                             ui::Vec2 anchor) {
    add_dial_texture(ui.engine());
    engine::GameObject& dial = ui.image("Speed_Gauge", parent, at, kSpeedGaugeSize, kDialSprite,
                                        {0.05f, 0.08f, 0.15f, 0.75f}, anchor)
                                   .game_object();
    // A child of the dial, 176 units across against 200, so some of the dark dial stays visible
    // around it.
    ui::Image& fill = ui.image("Speed_Fill", dial, {0, 0}, kSpeedGaugeSize - ui::Vec2{24, 24},
                               kDialSprite, {0.2f, 0.85f, 0.45f, 0.55f});
    fill.fill_method = ui::FillMethod::radial360;
    // Empty, to agree with the "0" the figures start with.
    fill.set_fill_amount(0);
    ui::Text& figures = ui.text("Speed", dial, {0, 12}, {180, 80}, "0", 64);
    ui.text("Unit", dial, {0, -52}, {150, 36}, "km/h", 24);
    auto& gauge = dial.add_component<SpeedFillUI>();
    gauge.speedFillImage = &fill;
    gauge.speedText = &figures;
    return gauge;
}

}  // namespace game
