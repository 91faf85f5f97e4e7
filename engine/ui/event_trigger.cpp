// Event trigger dispatch.
#include "engine/ui/event_trigger.h"

#include "engine/core/registry.h"

namespace engine::ui {

// Runs the listeners of one pointer event kind, labelled with this element and the event's name.
void EventTrigger::run(TriggerEvent kind, const char* name) {
    entry(kind).invoke("ui: " + describe() + " pointer " + name);
}

REGISTER_CLASS(EventTrigger, "EventTrigger") {}

}  // namespace engine::ui
