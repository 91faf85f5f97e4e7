/*
 * Switches the renderer between two authored skies and remembers the choice by material name. The
 * two button commands go through choose(), which applies and stores the sky; start() compares the
 * stored name with both materials and launches the matching delayed restore. If neither matches,
 * the scene's sky is left alone.
 */
#include "game/world/SkyboxManager.h"

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "game/core/play_selection.h"

namespace game {

namespace {

constexpr const char* kCurrentSkyboxKey = "currentSkyboxName";
constexpr float kRestoreDelay = 0.1f;

void set_sky(engine::Engine& e, engine::Material& sky) {
    e.system<engine::Renderer>().settings().skybox = &sky;
}

}  // namespace

void SkyboxManager::start() {
    engine::Store& store = engine().store();
    // Both materials are read here and below, so both have to be set even if only one is ever
    // chosen.
    if (store.get_string(kCurrentSkyboxKey) == newSkyboxMaterial->name) {
        engine::log_info("Skychange " + newSkyboxMaterial->name);
        start_sequence(restore_first_sky(), "restore_first_sky");
    }
    if (store.get_string(kCurrentSkyboxKey) == newSkyboxMaterial1->name) {
        engine::log_info("Skychange " + currenntSkyboxName);
        start_sequence(restore_second_sky(), "restore_second_sky");
    }
}

engine::Sequence SkyboxManager::restore_first_sky() {
    // Applied without this wait, the sky could be replaced by the one the level sets while
    // starting.
    co_await engine::wait_seconds(kRestoreDelay);
    set_sky(engine(), *newSkyboxMaterial);
}

// The rain level keeps its own sky.
engine::Sequence SkyboxManager::restore_second_sky() {
    co_await engine::wait_seconds(kRestoreDelay);
    // The level is checked after the wait, just before applying. Only this sky is held back on
    // level 1; the first one is restored on every level.
    if (PlaySelection::LevelNO != 1) set_sky(engine(), *newSkyboxMaterial1);
}

void SkyboxManager::WinterSkyboxChange() {
    choose(*newSkyboxMaterial);
}

void SkyboxManager::SummerSkyboxChange() {
    choose(*newSkyboxMaterial1);
}

void SkyboxManager::choose(engine::Material& sky) {
    set_sky(engine(), sky);
    // The name goes to the object `skyboxManager` refers to, which need not be this one, so that
    // reference has to be set before a button is used.
    skyboxManager->currenntSkyboxName = sky.name;
    engine().store().set_string(kCurrentSkyboxKey, sky.name);
}

REGISTER_CLASS(SkyboxManager, "SkyboxManager") {
    b.field("newSkyboxMaterial", &SkyboxManager::newSkyboxMaterial)
        .field("newSkyboxMaterial1", &SkyboxManager::newSkyboxMaterial1)
        .field("skyboxManager", &SkyboxManager::skyboxManager)
        .field("currenntSkyboxName", &SkyboxManager::currenntSkyboxName);
    b.command("WinterSkyboxChange", &SkyboxManager::WinterSkyboxChange)
        .command("SummerSkyboxChange", &SkyboxManager::SummerSkyboxChange);
}

}  // namespace game
