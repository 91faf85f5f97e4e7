// The colour a picture is drawn with, as the UI decides it: an image's own colour, or, on a
// button, that colour tinted for the button's state: not interactable (darker and half
// transparent), held down by the pointer (darker), or under the pointer (a little darker).
// The renderer draws what this says and knows nothing of buttons.
#pragma once

#include "engine/render/color.h"

namespace engine::ui {

class Image;
class UiSystem;

Color shown_color(const UiSystem& ui, const Image& image);

}  // namespace engine::ui
