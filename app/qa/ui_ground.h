// The UI proving ground ("UiGround"): a scene for the QA scenarios of the UI (scenarios/ui/).
// One canvas holds a panel with two overlapping buttons ("Back" lies below "Front", covered at
// its centre), a button that is not interactable until "Unlock" is pressed, an inactive button,
// a volume slider that drives a label and a fill bar, a whole-number level slider, a name input
// and its greeting; a second canvas drawn on top covers the "Behind" button with a toast. The
// UiProbe behaviour receives every binding, so scenarios read what reached it.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace app {

class UiProbe : public engine::Behaviour {
public:
    std::string last_pressed;
    int presses = 0;
    float volume = 0;
    int level = 0;
    std::string player_name;
    engine::Ref<engine::ui::Text> volume_label;
    engine::Ref<engine::ui::Image> volume_bar;
    engine::Ref<engine::ui::Text> greeting;
    engine::Ref<engine::ui::Button> locked;

    void Pressed(std::string name);
    void Unlock();
    void SetVolume(float value);
    void SetLevel(int value);
    void Greet(std::string name);
};

void register_ui_ground(engine::SceneCatalog& catalog);

}  // namespace app
