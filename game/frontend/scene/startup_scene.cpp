// The start-up scene (build position 0) and the splash (build position 1), and the registration
// of every front-end scene.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "game/ads/scene/ad_services.h"
#include "game/common/sound_bank.h"
#include "game/common/ui_theme.h"
#include "game/core/scene_names.h"
#include "game/frontend/SceneLoad.h"
#include "game/frontend/Splash.h"
#include "game/frontend/scene/frontend_scenes.h"
#include "game/frontend/scene/frontend_sprites.h"
#include "game/frontend/scene/startup_services.h"
#include "game/world/KeepAcrossScenes.h"

namespace game {

// The service object is made first, and its KeepAcrossScenes goes on before the services
// themselves. SceneLoad gets an object of its own without that component, so it does not share the
// lifetime of the services.
void build_startup_scene(engine::Engine& e) {
    engine::GameObject& services = e.create_object("Services");
    services.add_component<KeepAcrossScenes>();
    add_startup_services(e, services);
    e.create_object("SceneLoad").add_component<SceneLoad>();
    build_plugin_holder(e);
}

// The sprites are added before the images below ask for them by name. The Splash component is also
// made early, and its Music and panel references are filled in as each object is built.
void build_splash_scene(engine::Engine& e) {
    menu_ui::add_frontend_sprites(e);
    e.create_object("Main Camera").add_component<engine::Camera>();
    Splash& splash = e.create_object("Splash").add_component<Splash>();

    auto& music = sounds::as_music(e.create_object("Music").add_component<engine::AudioSource>());
    music.clip = sounds::clip(e, sounds::music_splash);
    splash.Music = &music;

    const engine::ui::UiMaker ui = ui_maker(e);
    engine::GameObject& canvas_object = ui.canvas("Canvas").game_object();
    engine::GameObject& splash_panel = ui.panel("Splash_Panel", canvas_object, colours::kBackdrop);
    ui.image("Logo", splash_panel, {0, 120}, {760, 380}, "game_logo");
    ui.text("Title", splash_panel, {0, -160}, {1400, 130}, "City Bus Career", 96);
    ui.text("Hint", splash_panel, {0, -290}, {1200, 70}, "Loading...", 44);
    splash.Splash_Panel = &splash_panel;

    // The maker's logo shows over the splash panel.
    engine::GameObject& logo_panel = ui.panel("Quorvel_Panel", canvas_object, {-60, 60}, {520, 140},
                                              {0.06f, 0.09f, 0.2f, 0.9f}, engine::ui::kBottomRight);
    // Pivot {1, 0} is the panel's bottom-right corner, so the offset {-60, 60} places that corner
    // 60 in from both edges. With a centred pivot, half the width of 520 would reach 260 to the
    // right, 200 past the edge.
    logo_panel.get_component<engine::ui::RectTransform>()->pivot = {1, 0};
    ui.image("Logo", logo_panel, {-190, 0}, {110, 110}, "studio_logo");
    ui.text("Name", logo_panel, {60, 0}, {360, 100}, "Quorvel Studio", 44);
    splash.Quorvel_Panel = &logo_panel;
}

// Ties each scene's name to its build position and its builder. The positions come from the scenes
// constants, so the order of these calls does not set them.
void register_frontend_scenes(engine::SceneCatalog& catalog) {
    catalog.add({std::string(scenes::Startup)}, scenes::kStartup, build_startup_scene);
    catalog.add({std::string(scenes::Splash)}, scenes::kSplash, build_splash_scene);
    catalog.add({std::string(scenes::Garage)}, scenes::kGarage, build_garage_scene);
    catalog.add({std::string(scenes::LevelSellection)}, scenes::kLevelSellection,
                build_level_selection_scene);
}

}  // namespace game
