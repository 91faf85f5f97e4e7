// A UI event (a click, a value change, an end of editing) and its listeners: persistent ones,
// bound by name through the registry (persistent_listener.h), and runtime ones, plain functions
// that game code adds. Invoking calls the persistent listeners in the order they were added,
// then the runtime ones in order, each inside the engine's guard, so one failing listener does
// not stop the others. Listeners added or removed while the event runs take part from the next
// invocation on.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/guard.h"
#include "engine/ui/persistent_listener.h"

namespace engine::ui {

template <class... Args>
class UiEvent {
    static_assert(sizeof...(Args) <= 1, "a UI event carries at most one value");

public:
    using Listener = std::function<void(Args...)>;

    void add_listener(Listener listener) { listeners_.push_back(std::move(listener)); }
    // Removes the runtime listeners; persistent ones belong to the scene and stay.
    void remove_all_listeners() { listeners_.clear(); }

    // A persistent listener with a fixed argument (none by default).
    void add_persistent_listener(ListenerTarget target, std::string class_name, std::string command,
                                 CommandArg arg = {}) {
        persistent_.push_back(
            {std::move(target), std::move(class_name), std::move(command), std::move(arg), false});
    }
    // A persistent listener that receives the event's value.
    void add_dynamic_listener(ListenerTarget target, std::string class_name,
                              std::string command) requires(sizeof...(Args) == 1) {
        persistent_.push_back(
            {std::move(target), std::move(class_name), std::move(command), {}, true});
    }

    // `where` opens any error line ("ui: Canvas/Play (Button) click").
    void invoke(std::string_view where, Args... args) const {
        CommandArg value;
        if constexpr (sizeof...(Args) == 1) value = event_arg(args...);
        const std::vector<PersistentListener> persistent = persistent_;
        const std::vector<Listener> listeners = listeners_;
        for (const PersistentListener& p : persistent) call_persistent(p, value, where);
        for (const Listener& l : listeners) guarded(where, [&] { l(args...); });
    }

private:
    std::vector<PersistentListener> persistent_;
    std::vector<Listener> listeners_;
};

}  // namespace engine::ui
