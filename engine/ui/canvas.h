// The root of a UI: every RectTransform below a canvas is laid out in the canvas's units and
// drawn and hit-tested with it. A canvas covers the whole screen; its units are screen pixels
// divided by its scale factor, so a layout authored for the reference resolution fits any
// screen. On a screen whose density is known, min_unit_mm keeps a unit at least that many
// millimetres across: a physically small screen (a phone) then shows the layout larger, and the
// canvas covers less than the reference area (what is anchored to its edges stays at the edges).
// Canvases take part while enabled and active; a canvas below another canvas is an ordinary element
// of the outer one (its own scaling and sort order are not used).
//
// Draw order across canvases: every camera-mode canvas below every overlay canvas, then by
// sort order (higher on top), then by the order the canvases were enabled in. The camera of a
// camera-mode canvas matters to drawing only: it covers the whole screen in both modes.
#pragma once

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/ui/geometry.h"

namespace engine::ui {

enum class RenderMode { overlay, camera };

enum class ScaleMode {
    constant_pixel_size,     // units are pixels times scale_factor
    scale_with_screen_size,  // units follow reference_resolution, as screen_match says
};

enum class ScreenMatch {
    match_width_or_height,  // blends between fitting the width (match 0) and the height (1)
    expand,                 // the whole reference area stays visible: the smaller ratio
    shrink,                 // the reference area fills the screen: the larger ratio
};

class Canvas : public Behaviour {
public:
    RenderMode render_mode = RenderMode::overlay;
    Ref<Camera> camera;  // the camera a camera-mode canvas renders through
    int sort_order = 0;

    ScaleMode scale_mode = ScaleMode::scale_with_screen_size;
    float scale_factor = 1;  // constant_pixel_size only
    Vec2 reference_resolution{1920, 1080};
    ScreenMatch screen_match = ScreenMatch::match_width_or_height;
    float match = 0;        // 0 fits the width, 1 the height; in between blends (log scale)
    float min_unit_mm = 0;  // scale_with_screen_size: the least a unit shows (0: no least)

    // Screen pixels per canvas unit for a screen of that size and density (pixels per
    // millimetre; 0 when it is not known); 1 for a degenerate setting.
    float scale_for(Vec2 screen_size, float pixels_per_mm = 0) const;

    void on_enable() override;
    void on_disable() override;
};

}  // namespace engine::ui
