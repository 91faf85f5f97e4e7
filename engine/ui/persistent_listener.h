// A listener that a scene builder binds to a UI event by name, as the registry knows it: the
// command `class_name.command` of a target, called through engine::invoke_command. The target
// is a component, or an object whose first component answering to `class_name` is looked up at
// call time. A fixed listener passes its own argument; a dynamic one passes the event's value
// (a slider's value, an input field's text), converted to the command's argument kind.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine::ui {

struct ListenerTarget {
    ListenerTarget(Component& c) : component(&c) {}
    ListenerTarget(GameObject& o) : object(&o) {}
    Ref<Component> component;
    Ref<GameObject> object;
};

struct PersistentListener {
    ListenerTarget target;
    std::string class_name;
    std::string command;
    CommandArg arg;
    bool dynamic = false;
};

// The event's value as a command argument.
inline CommandArg event_arg(float value) {
    CommandArg a;
    a.kind = ArgKind::real;
    a.real = value;
    return a;
}
inline CommandArg event_arg(int value) {
    CommandArg a;
    a.kind = ArgKind::integer;
    a.integer = value;
    return a;
}
inline CommandArg event_arg(const std::string& value) {
    CommandArg a;
    a.kind = ArgKind::string;
    a.string = value;
    return a;
}

// Calls the listener with the event's value (used by dynamic listeners only). A destroyed
// target, a missing class or command, or a value the command cannot take writes one error line
// starting with `where` and calls nothing.
void call_persistent(const PersistentListener& listener, const CommandArg& event_value,
                     std::string_view where);

}  // namespace engine::ui
