/*
 * Thin helpers over animators, sounds and object lists. The door and camera helpers go through
 * set_anim(), which looks the animator up on every call.
 */
#include "game/core/scene_objects.h"

#include <string>

namespace game {

engine::Animator& animator(engine::GameObject& object) {
    auto* a = object.get_component<engine::Animator>();
    if (!a)
        throw engine::MissingReference("missing reference: " + object.path() + " has no animator");
    return *a;
}

void set_anim(engine::GameObject& object, std::string_view parameter, bool value) {
    animator(object).set_bool(parameter, value);
}

// Both booleans are written each time, so they stay opposite.
void set_door(engine::GameObject& door, bool open) {
    set_anim(door, "open", open);
    set_anim(door, "close", !open);
}

void set_forward(engine::GameObject& camera, bool forward) {
    set_anim(camera, "forward", forward);
    set_anim(camera, "back", !forward);
}

void play(const engine::Ref<engine::AudioSource>& source) {
    source->play();
}

void set_active_range(const std::vector<engine::Ref<engine::GameObject>>& objects, int first,
                      int last, bool active) {
    for (int i = first; i <= last; ++i) {
        // The check runs entry by entry: with three objects and the range 1 to 4, entries 1 and 2
        // are switched before 3 throws. A range with last below first does nothing.
        if (i < 0 || std::size_t(i) >= objects.size())
            throw engine::MissingReference("missing reference: no entry " + std::to_string(i));
        objects[std::size_t(i)]->set_active(active);
    }
}

}  // namespace game
