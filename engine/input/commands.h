// The player's commands by name ("pause", "horn", ...), between what gives them - the keys and
// pad buttons bound to them (EventPump::bind_key) - and what they do on the screen that is up.
// Each screen registers what a command does there, tied to one of its objects: the registration
// answers while that object lives and is active, and the latest standing registration answers
// first. An action says whether it could be done now (false: not while paused, say); the next
// registration down is not asked then. A command nothing answers does nothing; an action that
// throws is one error line, as a button's command is.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace engine {

class Commands final : public EngineSystem {
public:
    using Action = std::function<bool()>;

    explicit Commands(Engine&) {}

    // What `command` does while `owner` lives and is active; replaces what the same owner
    // registered for it before.
    void set(std::string command, GameObject& owner, Action action);
    // Runs the command's standing action; false when there is none or it could not be done.
    bool run(std::string_view command);

private:
    struct Entry {
        std::string command;
        Ref<GameObject> owner;
        Action action;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
