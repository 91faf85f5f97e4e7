// The city's skies: the two season skies the player picks on the pause panel, and the rain
// level's thunderstorm, whose lightning flashes a bolt over the level's streets with a clap of
// thunder at the end of each flash.
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/resources.h"
#include "game/career/scene/city_build.h"
#include "game/career/scene/city_look.h"
#include "game/career/scene/city_screen_parts.h"
#include "game/common/sound_bank.h"
#include "game/world/Lightning.h"
#include "game/world/SkyboxManager.h"

namespace game::city {

namespace {

constexpr int kRainLevel = 1;
constexpr const char* kBoltMesh = "lightning_bolt";

// A jagged bolt of light from the clouds to the rooftops, `height` metres tall.
engine::MeshData bolt_mesh(float height) {
    engine::shapes::MeshBuilder m;
    const engine::Color white{0.95f, 0.97f, 1, 1};
    constexpr float kZig[] = {0, 6, -3, 8, 1, 10, 4};
    float step = height / float(std::size(kZig) - 1);
    for (std::size_t i = 0; i + 1 < std::size(kZig); ++i) {
        float y0 = height - step * float(i), y1 = y0 - step;
        float w0 = 2.2f - 0.25f * float(i), w1 = w0 - 0.25f;
        Vec3 a{kZig[i] - w0, y0, 0}, c{kZig[i + 1] - w1, y1, 0};
        Vec3 bb{kZig[i] + w0, y0, 0}, d{kZig[i + 1] + w1, y1, 0};
        m.quad(c, d, bb, a, white);  // seen from -z
        m.quad(a, bb, d, c, white);  // and from +z
    }
    return m.take();
}

}  // namespace

// The rain level's storm, over the middle of its route: flashes every 5 to 30 s.
void build_thunderstorm(Build& b) {
    if (b.g.Levels.size() <= kRainLevel || !b.g.Levels[kRainLevel]) return;
    const LevelLayout* layout = b.map.level(kRainLevel);
    if (!layout || layout->route.empty()) return;
    Vec3 over = layout->route[layout->route.size() / 2];

    b.e.system<engine::MeshLibrary>().add(kBoltMesh,
                                          std::make_shared<engine::MeshData>(bolt_mesh(180)));
    auto& glow =
        make(b.e, "Bolt_Material", &*b.g.Levels[kRainLevel]).add_component<engine::Material>();
    glow.name = "Lightning";
    glow.color = {1, 1, 1, 1};
    glow.enable_keyword("_EMISSION");

    GameObject& storm = make(b.e, "Storm", &*b.g.Levels[kRainLevel]);
    storm.add_component<engine::AudioSource>();  // the thunder's
    GameObject& flash =
        make(b.e, "Lightning_Flash", &storm, {over.x + 120, 60, over.z + 260}, facing({0, 0, -1}));
    draw(flash, kBoltMesh, &glow);
    auto& light = flash.add_component<engine::Light>();
    light.type = engine::LightType::directional;
    light.color = {0.85f, 0.9f, 1, 1};
    light.intensity = 2;
    flash.set_active(false);

    auto& strike = storm.add_component<Lightning>();
    strike.lightning = &flash;
    strike.Thunder = {sounds::clip(b.e, sounds::thunder)};
}

// Two season skies the player picks on the pause panel; the choice comes back on the next
// level, a tenth of a second after the level set its own sky (not the rain level's second sky).
void build_season_skies(Build& b) {
    GameObject& holder = make(b.e, "Season_Skies");
    auto sky = [&](const char* name, engine::Color tint) -> engine::Material& {
        auto& m = make(b.e, name, &holder).add_component<engine::Material>();
        m.name = name;
        m.color = tint;
        m.main_texture = "sky_clear";
        m.set_float("_Rotation", 0);
        b.e.system<engine::Resources>().add_material(m);
        return m;
    };
    auto& manager = holder.add_component<SkyboxManager>();
    manager.newSkyboxMaterial = &sky("Sky_Winter", {0.82f, 0.9f, 1, 1});
    manager.newSkyboxMaterial1 = &sky("Sky_Summer", {1, 0.9f, 0.72f, 1});
    manager.skyboxManager = &manager;
    GameObject* pause = b.g.Pause_Panel.get();
    if (!pause) return;
    plain_button(b, *pause, "Winter_Sky", "Winter sky", {-420, 80}, {300, 110})
        .add_persistent_listener(manager, "SkyboxManager", "WinterSkyboxChange");
    plain_button(b, *pause, "Summer_Sky", "Summer sky", {420, 80}, {300, 110})
        .add_persistent_listener(manager, "SkyboxManager", "SummerSkyboxChange");
}

}  // namespace game::city
