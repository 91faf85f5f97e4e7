#include "app/web_probe.h"

#include <emscripten.h>

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>
#include <variant>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "kit/vehicle/vehicle_controller.h"
#include "kit/vehicle/vehicle_kit.h"

namespace app {

namespace {

// The controls a finger presses in the levels, by their place under the level's canvas.
constexpr std::array<std::string_view, 9> kControls = {
    "Canvas/Engine_Button1",          "Canvas/Race_Btn/Race",
    "Canvas/Controlls/Brake",         "Canvas/Race_Panel/Down",
    "Canvas/Control_panel/Engine_ON", "Canvas/Control_panel/Engine_OFF",
    "Canvas/Control_panel/Music_ON",  "Canvas/Control_panel/Music_OFF",
    "Canvas/Skip_Cutscene_Btn",
};

// clang-format off
EM_JS(void, set_probe_text, (const char* text), { Module.probeText = UTF8ToString(text); });
// clang-format on

}  // namespace

void publish_probe(engine::Engine& e) {
    nlohmann::json probe;
    probe["scene"] = e.active_scene().name();
    engine::ui::Vec2 screen = e.system<engine::ui::UiSystem>().screen_size();
    probe["screen"] = {screen.x, screen.y};
    nlohmann::json& controls = probe["controls"] = nlohmann::json::object();
    for (std::string_view path : kControls) {
        engine::GameObject* o = e.find_path(path);
        if (!o || !o->active_in_hierarchy()) continue;
        const auto* rect = o->get_component<engine::ui::RectTransform>();
        if (!rect || rect->screen_rect().empty()) continue;
        engine::ui::Vec2 centre = rect->screen_rect().center();
        controls[o->name()] = {centre.x, centre.y};
    }
    if (kit::VehicleController* bus = kit::VehicleKit::instance().active_vehicle()) {
        engine::Vec3 at = bus->game_object().transform().position();
        probe["bus"] = {{"speed", bus->speed_kmh()},
                        {"position", {at.x, at.y, at.z}},
                        {"engine", bus->engine_running()}};
    }
    nlohmann::json& stored = probe["store"] = nlohmann::json::object();
    for (const auto& entry : e.store().values())
        std::visit([&stored, &entry](const auto& v) { stored[entry.first] = v; }, entry.second);
    set_probe_text(probe.dump().c_str());
}

}  // namespace app
