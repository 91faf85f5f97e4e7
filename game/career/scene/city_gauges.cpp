// The driving screen's gauges, top right beside the pause button: the level's stopwatch, the
// odometer (the metres driven this level) and the speed gauge with the speed in figures.
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/career/scene/city_build.h"
#include "game/common/speed_gauge.h"
#include "game/world/DistanceMeasure.h"
#include "game/world/LevelTimer.h"

namespace game::city {

namespace {

namespace ui = engine::ui;

}  // namespace

// Top right, beside the pause button: the level's time, under it the odometer (the metres
// driven this level), and under them the speed gauge with the speed in figures.
void build_driving_gauges(Build& b, GameObject& canvas) {
    GameObject& clock = b.ui.element("Level_Timer", canvas, from_anchor({560, 480}, ui::kTopRight),
                                     {220, 80}, ui::kTopRight);
    clock.add_component<ui::Image>().color = {0.05f, 0.08f, 0.15f, 0.6f};
    clock.add_component<LevelTimer>().timerText =
        &b.ui.text("Time", clock, {0, 0}, {220, 80}, "00:00", 40);

    GameObject& odometer = b.ui.element("Odometer", canvas, from_anchor({560, 412}, ui::kTopRight),
                                        {240, 44}, ui::kTopRight);
    odometer.add_component<ui::Image>().color = {0.05f, 0.08f, 0.15f, 0.6f};
    b.ui.text("Caption", odometer, {-62, 0}, {110, 44}, "Driven", 24);
    ui::Text& total = b.ui.text("Distance_Text", odometer, {56, 0}, {124, 44}, "0 m", 30);
    for (const auto& bus : b.g.Bus_Player)
        if (bus) bus->add_component<DistanceMeasure>().distanceText = &total;

    add_speed_gauge(b.ui, canvas, from_anchor({560, 270}, ui::kTopRight), ui::kTopRight);
}

}  // namespace game::city
