// The city's textures and shared meshes, its materials (the controller's sky, road and floor
// materials and the props' palette), the directional light and the look the scene starts with: fog
// on under the clear sky. The levels with a lighting of their own (the first and the rain level)
// set theirs when they start.
#include <array>

#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "game/career/scene/city_build.h"
#include "game/career/scene/city_look.h"
#include "game/common/bus_look.h"

namespace game::city {

namespace {

using engine::Color;
using MaterialRef = engine::Ref<engine::Material>;

struct MaterialEntry {
    const char* holder;  // the holder object's name: the field it fills
    const char* name;
    Color color;
    const char* texture;
};

engine::Material& material(GameObject& root, const MaterialEntry& entry) {
    auto& m = make(root.engine(), entry.holder, &root).add_component<engine::Material>();
    m.name = entry.name;
    m.color = entry.color;
    m.main_texture = entry.texture;
    return m;
}

void controller_materials(Build& b, GameObject& root) {
    Mode1Gameplay& g = b.g;
    // The skies and the ground carry their colours in their textures and vertices; the rain
    // sets dim and darken them.
    g.SkyBox_Material = {
        &material(root, {"SkyBox_Material[0]", "Sky_Clear", {1, 1, 1, 1}, "sky_clear"}),
        &material(root, {"SkyBox_Material[1]", "Sky_Rain", {1, 1, 1, 1}, "sky_rain"})};
    g.SkyBox_Material[0]->set_float("_Rotation", 0);
    g.SkyBox_Material[1]->set_float("_Rotation", 0);
    g.Road_PlanMat = {
        &material(root, {"Road_PlanMat[0]", "Road_Asphalt", {0.42f, 0.42f, 0.45f, 1}, "asphalt"}),
        &material(root, {"Road_PlanMat[1]", "Road_Lines", {0.95f, 0.95f, 0.9f, 1}, "lines"})};
    g.Road_RainMat = {
        &material(root,
                  {"Road_RainMat[0]", "Road_Asphalt_Wet", {0.26f, 0.27f, 0.29f, 1}, "asphalt_wet"}),
        &material(root,
                  {"Road_RainMat[1]", "Road_Lines_Wet", {0.72f, 0.72f, 0.7f, 1}, "lines_wet"})};
    g.PlanFloor_Planmat =
        &material(root, {"PlanFloor_Planmat", "Floor_Paving", {1, 1, 1, 1}, "paving"});
    g.PlanFloor_RainMat = &material(
        root, {"PlanFloor_RainMat", "Floor_Paving_Wet", {0.62f, 0.64f, 0.66f, 1}, "paving_wet"});
}

void palette(Build& b, GameObject& root) {
    Palette& p = b.palette;
    const std::array<std::pair<MaterialRef*, MaterialEntry>, 14> kPalette = {{
        {&p.building, {"Building", "Building", {1, 1, 1, 1}, "facade"}},
        {&p.scenery, {"Scenery", "Scenery", {1, 1, 1, 1}, ""}},
        {&p.dirt, {"Dirt", "Dirt", {1, 1, 1, 1}, "dirt"}},
        {&p.booth, {"Booth", "Booth", {0.95f, 0.78f, 0.2f, 1}, ""}},
        {&p.barrier, {"Barrier", "Barrier", {1, 1, 1, 1}, "stripes"}},
        {&p.cone, {"Cone", "Cone", {1, 1, 1, 1}, ""}},
        {&p.marker, {"Marker", "Marker", {0.15f, 0.75f, 0.3f, 1}, "park_here"}},
        {&p.effect, {"Effect", "Effect", {1, 0.85f, 0.15f, 0.6f}, "glow"}},
        {&p.figure, {"Figure", "Figure", {1, 1, 1, 1}, ""}},
        {&p.glass, {"Glass", "Glass", {0.6f, 0.8f, 0.9f, 0.4f}, ""}},
        {&p.lamp, {"Lamp", "Lamp", {1, 0.97f, 0.85f, 1}, ""}},
        {&p.indicator, {"Indicator", "Indicator", {1, 0.6f, 0.05f, 1}, ""}},
        {&p.rain, {"Rain", "Rain", {0.75f, 0.8f, 0.9f, 0.35f}, "rain_streaks"}},
        {&p.car, {"Car", "Car", {1, 1, 1, 1}, ""}},
    }};
    for (const auto& [field, entry] : kPalette) *field = &material(root, entry);
    // Lamps and the parking glow light themselves.
    for (MaterialRef* glowing : {&p.lamp, &p.indicator, &p.effect, &p.marker})
        (*glowing)->enable_keyword("_EMISSION");
}

}  // namespace

void build_materials(Build& b) {
    look::add_city_textures(b.e.system<engine::TextureLibrary>());
    look::add_prop_meshes(b.e.system<engine::MeshLibrary>());
    look::add_bus_looks(b.e);
    GameObject& root = make(b.e, "Materials");
    controller_materials(b, root);
    palette(b, root);

    GameObject& sun = make(b.e, "D_Light", nullptr, {0, 200, 0}, Quat::euler(50, -30, 0));
    auto& light = sun.add_component<engine::Light>();
    light.type = engine::LightType::directional;
    light.color = {1, 0.97f, 0.9f, 1};
    light.intensity = 1.1f;
    light.shadows = true;
    b.g.D_Light = &light;
    b.g.RotateSpeed = 1;
}

void apply_render_settings(Build& b) {
    engine::RenderSettings& rs = b.e.system<engine::Renderer>().settings();
    rs.skybox = b.g.SkyBox_Material.at(0);
    rs.fog = true;
    rs.fog_color = {0.7f, 0.72f, 0.75f, 1};
    rs.fog_density = 0.0015f;
    rs.ambient_sky_color = {0.8f, 0.8f, 0.78f, 1};
    rs.ambient_intensity = 1;
}

}  // namespace game::city
