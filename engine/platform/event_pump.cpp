/*
 * Works through a batch of platform events in order, turning each into calls on Input, the UI, the
 * engine's pause or a bound command. A key or pad button runs a command only when it goes from up
 * to down, judged against what Input held before the event. Pad buttons reach commands through a
 * key, so both devices share one command table. A focused text field holds back key presses and
 * commands, but not releases or pad state.
 */
#include "engine/platform/event_pump.h"

#include "engine/input/commands.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Keeps one entry per key: binding a key again replaces its command, so the first match in
// press_bound is the only one.
void EventPump::bind_key(Key key, std::string command) {
    for (auto& [bound, c] : bindings_)
        if (bound == key) {
            c = std::move(command);
            return;
        }
    bindings_.emplace_back(key, std::move(command));
}

void EventPump::bind_button(GamepadButton button, Key key) {
    for (auto& [bound, k] : button_keys_)
        if (bound == button) {
            k = key;
            return;
        }
    button_keys_.emplace_back(button, key);
}

bool EventPump::press_bound(Key key) {
    for (const auto& [bound, command] : bindings_)
        if (bound == key) return engine_.system<Commands>().run(command);
    return false;
}

bool EventPump::apply(const std::vector<PlatformEvent>& events) {
    using T = PlatformEvent::Type;
    Input& input = engine_.system<Input>();
    ui::UiSystem& ui = engine_.system<ui::UiSystem>();
    bool running = true;
    for (const PlatformEvent& e : events) {
        switch (e.type) {
            case T::quit:
                // The rest of the batch is still applied; only the return value carries the quit.
                running = false;
                break;
            case T::resized:
                ui.set_screen_size({e.x, e.y});
                break;
            case T::focus_lost:
                input.release_all();
                break;
            // Minimised, the game is in the background as on a phone; restored, it comes back.
            case T::minimized:
                // The flag lets only changes through: two minimized events in a row pause once,
                // and a restored event with no minimize before it resumes nothing.
                if (!minimized_) engine_.application_pause(true);
                minimized_ = true;
                break;
            case T::restored:
                if (minimized_) engine_.application_pause(false);
                minimized_ = false;
                break;
            case T::key: {
                bool typing = ui.focused_field() != nullptr;
                // Read before set_key, which would make the key look held already. Repeated down
                // events for a key Input holds give no edge, so holding it runs its command once.
                bool edge = e.down && !input.key(e.key);
                if (!typing) input.set_key(e.key, e.down);
                if (edge && e.key == Key::f3) {
                    Renderer& renderer = engine_.system<Renderer>();
                    renderer.show_overlay = !renderer.show_overlay;
                } else if (edge && !typing) {
                    press_bound(e.key);
                }
                // Releases pass even while typing; otherwise a key held when a field took focus
                // would stay down.
                if (!e.down) input.set_key(e.key, false);
                break;
            }
            case T::text:
                if (ui.focused_field()) ui.text_input(e.text);
                break;
            case T::backspace:
                if (ui.focused_field()) ui.backspace();
                break;
            case T::submit:
                if (ui.focused_field()) ui.submit();
                break;
            case T::pointer_down:
                ui.pointer_down({e.x, e.y}, e.finger);
                break;
            case T::pointer_move:
                ui.pointer_move({e.x, e.y}, e.finger);
                break;
            case T::pointer_up:
                ui.pointer_up({e.x, e.y}, e.finger);
                break;
            case T::gamepad_button: {
                bool edge = e.down && !input.button(e.button);
                input.set_button(e.button, e.down);
                if (edge && !ui.focused_field())
                    for (const auto& [button, key] : button_keys_)
                        if (button == e.button) press_bound(key);
                break;
            }
            case T::gamepad_axis:
                input.set_axis(e.axis, e.value);
                break;
            case T::gamepad_connected:
                input.set_gamepad_connected(e.down);
                if (!e.down) input.release_all();
                break;
        }
    }
    return running;
}

}  // namespace engine
