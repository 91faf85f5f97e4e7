/*
 * Drives the speed gauge: start picks the vehicle of the bus at the PlaySelection index, and
 * update shows its speed directly as a number and, through targetFill, as a fill that eases
 * towards it.
 */
#include "game/world/SpeedFillUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/career/Mode1Gameplay.h"
#include "game/career/Mode1Player.h"
#include "game/core/play_selection.h"

namespace game {

void SpeedFillUI::start() {
    // Without a career level, carController keeps the value the scene gave it.
    if (!Mode1Gameplay::instance.get()) return;
    const auto& buses = Mode1Gameplay::instance.get()->player;
    auto index = std::size_t(int(PlaySelection::_index));
    if (index < buses.size() && buses[index])
        carController = buses[index]->game_object().get_component<kit::VehicleController>();
}

void SpeedFillUI::update() {
    if (carController && speedText)
        speedText->text = std::to_string(int(std::lround(carController->speed_kmh())));
    if (!carController || !speedFillImage) return;
    targetFill = maxSpeed > 0 ? std::clamp(carController->speed_kmh() / maxSpeed, 0.0f, 1.0f) : 0;
    // At 60 frames per second and fillSmoothSpeed 5, a frame closes about 8% of the gap. The limit
    // of 1 keeps a long frame from overshooting: 0.5 s would otherwise give 2.5.
    float step = std::clamp(engine().time().delta_time() * fillSmoothSpeed, 0.0f, 1.0f);
    float fill = speedFillImage->fill_amount();
    speedFillImage->set_fill_amount(fill + (targetFill - fill) * step);
}

REGISTER_CLASS(SpeedFillUI, "SpeedFillUI") {
    b.field("speedFillImage", &SpeedFillUI::speedFillImage)
        .field("speedText", &SpeedFillUI::speedText)
        .field("maxSpeed", &SpeedFillUI::maxSpeed)
        .field("fillSmoothSpeed", &SpeedFillUI::fillSmoothSpeed)
        .field("carController", &SpeedFillUI::carController)
        .field("targetFill", &SpeedFillUI::targetFill);
}

}  // namespace game
