#include "app/key_bindings.h"

#include <array>
#include <string>
#include <vector>

namespace app {

namespace {

struct KeyButtons {
    engine::Key key;
    std::vector<std::string> buttons;
};

const std::array<KeyButtons, 4> kKeyButtons = {{
    {engine::Key::e, {"Engine_Button1", "Engine_ON", "Engine_OFF"}},
    {engine::Key::h, {"Horn"}},
    {engine::Key::l, {"HeadlightON", "HeadlightOFF"}},
    {engine::Key::escape, {"Resume", "Pause"}},
}};

}  // namespace

void bind_game_keys(engine::EventPump& pump) {
    for (const KeyButtons& binding : kKeyButtons) pump.bind_key(binding.key, binding.buttons);
}

}  // namespace app
