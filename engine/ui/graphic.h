// What the UI draws (images, texts): a colour, and whether the element catches the pointer. A
// graphic that is enabled, on an active object and a raycast target is hit where its rectangle
// is; the pointer event then goes to the nearest widget on it or above it (ui_system.h), and
// nothing below it is hit, whether a widget takes the event or not.
#pragma once

#include "engine/core/object.h"
#include "engine/render/color.h"

namespace engine::ui {

class Graphic : public Behaviour {
public:
    engine::Color color;
    bool raycast_target = true;
};

}  // namespace engine::ui
