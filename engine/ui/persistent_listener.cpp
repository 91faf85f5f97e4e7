// Calling persistent listeners through the registry.
#include "engine/ui/persistent_listener.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine::ui {

namespace {

// Runs a command, named by class and command strings, on a target looked up at the time of the
// call. call_persistent finds the component, picks the argument and hands both to invoke_command;
// a failure at any of these steps is logged under the caller's label. A target given as a
// component must itself answer to the class name, while one given as an object yields its first
// living component that does.
Component* find_target(const PersistentListener& l, std::string& error) {
    // raw() tells that a component was set and get() that it still exists, so a destroyed one is
    // reported instead of falling through to the object search.
    if (l.target.component.raw() != nullptr) {
        Component* c = l.target.component.get();
        if (!c) {
            error = "the target of " + l.class_name + "." + l.command + " is gone";
            return nullptr;
        }
        const ClassInfo* info = Registry::instance().of(*c);
        if (!info || !info->answers_to(l.class_name)) {
            error = c->describe() + " is not a " + l.class_name;
            return nullptr;
        }
        return c;
    }
    GameObject* o = l.target.object.get();
    if (!o) {
        error = "the target of " + l.class_name + "." + l.command + " is gone";
        return nullptr;
    }
    for (const auto& c : o->components()) {
        const ClassInfo* info = c->alive() ? Registry::instance().of(*c) : nullptr;
        if (info && info->answers_to(l.class_name)) return c.get();
    }
    error = o->path() + " has no " + l.class_name;
    return nullptr;
}

// The event's value converted to the kind the command takes; false when it cannot be.
bool convert(const CommandArg& value, ArgKind want, CommandArg& out) {
    // The kind is changed even when the conversion then fails, so `out` is meaningful only on
    // true.
    out = value;
    out.kind = want;
    if (value.kind == want) return true;
    // Rounds halves away from zero, 2.5 to 3 and -2.5 to -3; NaN and infinities have no integer
    // form and are refused.
    if (want == ArgKind::integer && value.kind == ArgKind::real && std::isfinite(value.real)) {
        out.integer = std::llround(value.real);
        return true;
    }
    if (want == ArgKind::real && value.kind == ArgKind::integer) {
        out.real = double(value.integer);
        return true;
    }
    return false;
}

}  // namespace

void call_persistent(const PersistentListener& l, const CommandArg& event_value,
                     std::string_view where) {
    std::string error;
    Component* target = find_target(l, error);
    if (!target) {
        log_error(std::string(where) + ": " + error);
        return;
    }
    // The stored argument stands unless the listener is dynamic.
    CommandArg arg = l.arg;
    if (l.dynamic) {
        const ClassInfo* info = Registry::instance().of(*target);
        const CommandInfo* command = info ? info->find_command(l.command) : nullptr;
        // A command that is not found skips the conversion and goes on to invoke_command, whose
        // error text is logged below.
        if (command && !convert(event_value, command->arg, arg)) {
            log_error(std::string(where) + ": " + l.class_name + "." + l.command +
                      " cannot take the event's value");
            return;
        }
    }
    error = invoke_command(*target, l.command, arg);
    if (!error.empty()) log_error(std::string(where) + ": " + error);
}

}  // namespace engine::ui
