// A picture (a sprite by name, or a plain colour when the sprite is empty) that can be drawn
// partly: the fill amount, always within 0..1, says how much of it shows, growing from the left
// edge (horizontal) or clockwise from the top (radial360). With fill method none the whole
// picture shows whatever the amount. The sprite's part that fills the element is `uv_rect`, in
// fractions of the sprite from its top-left corner (x right, y down): all of it by default, and
// outside it a sprite that does not repeat shows its edge texels.
#pragma once

#include <string>

#include "engine/ui/geometry.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class FillMethod { none, horizontal, radial360 };

class Image : public Graphic {
public:
    std::string sprite;
    FillMethod fill_method = FillMethod::none;
    Rect uv_rect{{0, 0}, {1, 1}};

    float fill_amount() const { return fill_amount_; }
    // Clamped to 0..1; a value that is not a number counts as 0.
    void set_fill_amount(float amount);

private:
    float fill_amount_ = 1;
};

}  // namespace engine::ui
