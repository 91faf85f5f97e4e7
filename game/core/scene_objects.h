// Small conveniences for the objects a level switches: animator booleans, door and camera
// animator pairs, sounds. A missing component throws MissingReference, so the step that needed it
// ends with one error line, as with any missing reference.
#pragma once

#include <string_view>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

namespace game {

engine::Animator& animator(engine::GameObject& object);
void set_anim(engine::GameObject& object, std::string_view parameter, bool value);
// Door animator: "open" = open, "close" = !open.
void set_door(engine::GameObject& door, bool open);
// Boarding camera animator: "forward" = forward, "back" = !forward.
void set_forward(engine::GameObject& camera, bool forward);
void play(const engine::Ref<engine::AudioSource>& source);
// Shows or hides every entry of `objects` with an index in [first, last].
void set_active_range(const std::vector<engine::Ref<engine::GameObject>>& objects, int first,
                      int last, bool active);

}  // namespace game
