// A panel of two-faced switches: each switch is a pair of buttons sharing one place, the one that
// turns it on showing while the switch is off and the other while it is on. What "on" means is
// asked of the switch's own test, so a switch that something else turned (a key, a script, the
// other indicator) shows the right face too. Every press refreshes the whole panel at once.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"

namespace engine::ui {

class Button;

class SwitchPanel : public Behaviour {
public:
    struct Switch {
        Ref<GameObject> turn_on, turn_off;
        std::function<bool()> is_on;
    };

    void add(Button& turn_on, Button& turn_off, std::function<bool()> is_on);
    // A switch whose state nothing else shows: the panel remembers which face was pressed last,
    // starting off (or on).
    void add(Button& turn_on, Button& turn_off, bool starts_on = false);
    // Shows each switch's face for its state now.
    void refresh();
    const std::vector<Switch>& switches() const { return switches_; }

    void on_enable() override { refresh(); }
    void late_update() override { refresh(); }

private:
    std::vector<Switch> switches_;
};

}  // namespace engine::ui
