/*
 * Collects a snapshot of the running game into one JSON object and hands it to the page as a
 * string on Emscripten's Module object. publish_probe does nothing until the page's flag is set;
 * then it refreshes the UI layout, walks every canvas tree for pressable controls, and adds the
 * active bus and the stored values. The start marks are independent of that flag and go straight
 * to the browser's performance timeline.
 */
#include "app/web_probe.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <variant>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widget.h"
#include "kit/vehicle/vehicle_controller.h"
#include "kit/vehicle/vehicle_kit.h"

namespace app {

namespace {

// clang-format off
EM_JS(int, probe_wanted, (), { return Module.probeWanted ? 1 : 0; });
// UTF8ToString copies the bytes into a JavaScript string, so the caller's buffer need only live
// for the call.
EM_JS(void, set_probe_text, (const char* text), { Module.probeText = UTF8ToString(text); });
EM_JS(void, performance_mark, (const char* step),
      { performance.mark("busgame:" + UTF8ToString(step)); });
// clang-format on

bool takes_press(const engine::GameObject& o) {
    // One live, enabled widget that takes presses is enough; components of other kinds fail the
    // cast and are passed over.
    for (const auto& c : o.components())
        if (auto* w = dynamic_cast<const engine::ui::Widget*>(c.get());
            w && w->alive() && w->enabled() && w->takes_press())
            return true;
    return false;
}

// The controls showing in this subtree of a canvas, with the centres of their rectangles and
// their sizes.
void add_controls(const engine::GameObject& o, nlohmann::json& centres, nlohmann::json& sizes) {
    // An inactive object ends the walk for its whole subtree.
    if (!o.active_in_hierarchy()) return;
    if (takes_press(o))
        if (const auto* rect = o.get_component<engine::ui::RectTransform>();
            rect && !rect->screen_rect().empty()) {
            engine::ui::Vec2 centre = rect->screen_rect().center();
            // Both maps use the same path as key, so a centre can be paired with its size. A
            // rectangle with its corner at (100, 40), 200 wide and 60 high, gives centre [200, 70]
            // and size [200, 60].
            centres[o.path()] = {centre.x, centre.y};
            sizes[o.path()] = {rect->screen_rect().width(), rect->screen_rect().height()};
        }
    // Children are visited even when the object itself was not listed.
    for (const engine::Transform* child : o.transform().children())
        add_controls(child->game_object(), centres, sizes);
}

}  // namespace

void mark_start_step(const char* step) {
    performance_mark(step);
}

void publish_probe(engine::Engine& e) {
    if (!probe_wanted()) return;
    nlohmann::json probe;
    probe["scene"] = e.active_scene().name();
    engine::ui::UiSystem& ui = e.system<engine::ui::UiSystem>();
    probe["screen"] = {ui.screen_size().x, ui.screen_size().y};
    probe["pixels_per_mm"] = ui.pixels_per_mm();
    // Starting from object() makes an empty result {} rather than null. The reference stays valid
    // while further keys are added to probe, because nlohmann::json keeps objects in a std::map.
    nlohmann::json& controls = probe["controls"] = nlohmann::json::object();
    nlohmann::json& sizes = probe["sizes"] = nlohmann::json::object();
    // Laid out again: a load at the end of the frame may have replaced the canvases.
    ui.layout();
    for (const engine::ui::Canvas* canvas : ui.draw_order())
        add_controls(canvas->game_object(), controls, sizes);
    // Without an active vehicle the "bus" key is absent, so a reader has to test for it.
    if (kit::VehicleController* bus = kit::VehicleKit::instance().active_vehicle()) {
        const engine::Transform& body = bus->game_object().transform();
        engine::Vec3 at = body.position(), ahead = body.forward(), right = body.right();
        probe["bus"] = {{"speed", bus->speed_kmh()},
                        {"position", {at.x, at.y, at.z}},
                        {"forward", {ahead.x, ahead.y, ahead.z}},
                        {"right", {right.x, right.y, right.z}},
                        {"engine", bus->engine_running()},
                        {"throttle", bus->commands().throttle},
                        {"steer", bus->commands().steer}};
    }
    nlohmann::json& stored = probe["store"] = nlohmann::json::object();
    // Visiting the variant stores each value under its own JSON type instead of turning it into
    // text.
    for (const auto& entry : e.store().values())
        std::visit([&stored, &entry](const auto& v) { stored[entry.first] = v; }, entry.second);
    // The string from dump() is a temporary that lasts until the end of this statement, long
    // enough for the copy.
    set_probe_text(probe.dump().c_str());
}

}  // namespace app
