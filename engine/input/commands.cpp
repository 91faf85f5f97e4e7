/*
 * Keeps registrations oldest first and searches them from the back, so the newest one with an
 * active owner answers.
 */
#include "engine/input/commands.h"

#include <algorithm>

#include "engine/core/guard.h"

namespace engine {

void Commands::set(std::string command, GameObject& owner, Action action) {
    std::erase_if(entries_, [&](const Entry& e) {
        return !e.owner || (e.command == command && e.owner.get() == &owner);
    });
    // A replacement also goes to the back, so it becomes the newest.
    entries_.push_back({std::move(command), &owner, std::move(action)});
}

bool Commands::run(std::string_view command) {
    // The loop below dereferences owners unchecked, so dead ones must go first.
    std::erase_if(entries_, [](const Entry& e) { return !e.owner; });
    // The action may register or run commands itself: it runs from a copy.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->command != command || !it->owner->active_in_hierarchy()) continue;
        Action action = it->action;
        // Stays false if the action throws.
        bool done = false;
        guarded("command " + std::string(command), [&] { done = action(); });
        return done;
    }
    return false;
}

}  // namespace engine
