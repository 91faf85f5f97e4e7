// Image fill rules.
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"

namespace engine::ui {

// Keeps the fill amount within 0..1, so 1.5 becomes 1 and -0.2 becomes 0. NaN is tested first
// because clamp would pass it through.
void Image::set_fill_amount(float amount) {
    fill_amount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

REGISTER_CLASS(Image, "Image") {
    b.also("Graphic");
    b.field("sprite", &Image::sprite)
        .field("fill_method", &Image::fill_method)
        .field<Color>("color", &Image::color)
        .field<bool>("raycast_target", &Image::raycast_target);
}

}  // namespace engine::ui
