/*
 * Plays the splash music, waits and then loads the menu scene, all in one sequence that start()
 * launches.
 */
#include "game/frontend/Splash.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/core/scene_names.h"

namespace game {

namespace {
constexpr double kSplashSeconds = 6;
}

void Splash::start() {
    // Set before the sequence begins, so the splash starts at normal time scale.
    engine().time().set_time_scale(1);
    start_sequence(ToMenu(), "ToMenu");
}

engine::Sequence Splash::ToMenu() {
    Music->play();
    co_await engine::wait_seconds(kSplashSeconds);
    engine().load_scene(scenes::Garage);
}

REGISTER_CLASS(Splash, "Splash") {
    b.field("Quorvel_Panel", &Splash::Quorvel_Panel)
        .field("Splash_Panel", &Splash::Splash_Panel)
        .field("Music", &Splash::Music);
    b.sequence("ToMenu", &Splash::ToMenu);
}

}  // namespace game
