// Pictures of the on-screen driving controls, drawn in code: the brake and race pedals (released
// and pressed), the two steering arrows and the steering wheel. Added to the TextureLibrary
// under the names the controls use, each only when the library has none of that name yet (a
// scene's own artwork wins).
#pragma once

#include "engine/render/texture.h"

namespace kit {

inline constexpr const char* kSteeringWheelSprite = "steering_wheel";

void add_control_sprites(engine::TextureLibrary& library);

}  // namespace kit
