/*
 * Sums the straight-line distance between successive frames' positions into totalDistance, which
 * feeds the on-screen metres and a closing log line. start has to set lastPosition before the
 * first update, or the first step would be measured from a place unrelated to the object.
 */
#include "game/world/DistanceMeasure.h"

#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace game {

namespace {

// A float in its shortest round-trip decimal form: "0", "1.5", "0.0166".
std::string decimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

}  // namespace

void DistanceMeasure::start() {
    lastPosition = transform().position();
}

void DistanceMeasure::update() {
    engine::Vec3 now = transform().position();
    float d = (now - lastPosition).length();
    totalDistance += d;
    lastPosition = now;
    if (auto& renderer = engine().system<engine::Renderer>(); renderer.show_overlay)
        renderer.overlay_notes[kOverlayNote] = decimal(d) + " m";
    int metres = int(totalDistance);
    // Writes only for a new whole metre or a different Text: 12.9 still shows 12. shown_metres_
    // begins at -1, so the first update writes even 0.
    if (metres == shown_metres_ && distanceText.get() == shown_on_) return;
    shown_metres_ = metres;
    shown_on_ = distanceText.get();
    distanceText->text = std::to_string(metres) + " m";
}

void DistanceMeasure::on_destroy() {
    engine::log_info("Total distance travelled:" + decimal(totalDistance));
    if (auto* renderer = engine().find_system<engine::Renderer>())
        renderer->overlay_notes.erase(kOverlayNote);
}

REGISTER_CLASS(DistanceMeasure, "DistanceMeasure") {
    b.field("totalDistance", &DistanceMeasure::totalDistance)
        .field("distanceText", &DistanceMeasure::distanceText);
}

}  // namespace game
