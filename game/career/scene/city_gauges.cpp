// The driving screen's gauges, top right beside the pause button: the level's stopwatch, the
// odometer (the distance the bus covered in the last frame) and the round speed gauge.

#include <algorithm>
#include <cmath>
#include <memory>
#include "engine/render/texture.h"
#include "game/career/scene/city_build.h"
#include "game/career/scene/city_screen_parts.h"
#include "game/world/DistanceMeasure.h"
#include "game/world/LevelTimer.h"
#include "game/world/SpeedFillUI.h"

namespace game::city {

namespace {

namespace ui = engine::ui;

// A white disc, soft at its rim, for round dials.
void add_dial_texture(engine::Engine& e) {
    auto& textures = e.system<engine::TextureLibrary>();
    if (textures.find("gauge_face")) return;
    constexpr int kSize = 128;
    auto disc = std::make_shared<engine::TextureData>(kSize, kSize, engine::Color{1, 1, 1, 0});
    disc->repeat = false;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float dx = x + 0.5f - kSize / 2.0f, dy = y + 0.5f - kSize / 2.0f;
            float edge = kSize / 2.0f - std::sqrt(dx * dx + dy * dy);
            disc->set(x, y, {1, 1, 1, std::clamp(edge, 0.0f, 1.0f)});
        }
    textures.add("gauge_face", std::move(disc));
}

}  // namespace

// Top right, beside the pause button: the level's time and, below it, the distance the bus
// covered in the last frame; a round speed gauge under them.
void build_driving_gauges(Build& b, GameObject& canvas) {
    add_dial_texture(b.e);
    GameObject& clock =
        element(b, "Level_Timer", canvas, {560, 480}, {220, 80}, menu_ui::kTopRight);
    clock.add_component<ui::Image>().color = {0.05f, 0.08f, 0.15f, 0.6f};
    GameObject& clock_text = element(b, "Time", clock, {0, 0}, {220, 80});
    clock.add_component<LevelTimer>().timerText = &label(clock_text, "00:00", 40);

    GameObject& odometer =
        element(b, "Distance_Text", canvas, {560, 418}, {220, 36}, menu_ui::kTopRight);
    ui::Text& step = label(odometer, "0", 22);
    label(element(b, "Caption", odometer, {0, -30}, {300, 30}), "metres moved this frame", 22);
    for (const auto& bus : b.g.Bus_Player)
        if (bus) bus->add_component<DistanceMeasure>().distanceText = &step;

    GameObject& dial =
        element(b, "Speed_Gauge", canvas, {560, 280}, {170, 170}, menu_ui::kTopRight);
    auto& face = dial.add_component<ui::Image>();
    face.sprite = "gauge_face";
    face.color = {0.05f, 0.08f, 0.15f, 0.7f};
    GameObject& needle = element(b, "Speed_Fill", dial, {0, 0}, {150, 150});
    auto& fill = needle.add_component<ui::Image>();
    fill.sprite = "gauge_face";
    fill.color = {0.2f, 0.85f, 0.45f, 0.9f};
    fill.fill_method = ui::FillMethod::radial360;
    fill.set_fill_amount(0);
    label(element(b, "Unit", dial, {0, -10}, {150, 40}), "km/h", 26);
    dial.add_component<SpeedFillUI>().speedFillImage = &fill;
}

}  // namespace game::city
