#include "game/frontend/SceneLoad.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/common/sound_bank.h"
#include "game/core/saved_keys.h"
#include "game/core/scene_names.h"
#include "kit/vehicle/vehicle_kit.h"

namespace game {

void SceneLoad::start() {
    // The control type the player chose last time, from the first level on.
    engine::Store& store = engine().store();
    if (store.has(keys::MobileControl))
        kit::VehicleKit::instance().set_control_type(store.get_int(keys::MobileControl) == 1
                                                         ? kit::ControlType::steering_wheel
                                                         : kit::ControlType::touch_buttons);
    // The effects play at the sound volume the player set, in the levels too.
    sounds::set_effects_volume(engine(), store.get_float(keys::SoundVolume, 1.0f));
    engine().load_scene(scenes::kSplash);
}

REGISTER_CLASS(SceneLoad, "SceneLoad") {}

}  // namespace game
