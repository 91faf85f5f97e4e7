// Shared set-up of the UI tests: an engine with its UI system, a canvas at the reference
// resolution (so canvas units are screen pixels unless a test changes the screen), and makers
// for elements placed by their centre. Clicks are recorded by name in `clicks`.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace ui_test {

using engine::GameObject;
using namespace engine::ui;

class UiTest : public ::testing::Test {
protected:
    GameObject& make_canvas(const std::string& name, int sort_order = 0,
                            RenderMode mode = RenderMode::overlay) {
        GameObject& o = engine.create_object(name);
        o.add_component<RectTransform>();
        Canvas& c = o.add_component<Canvas>();
        c.sort_order = sort_order;
        c.render_mode = mode;
        return o;
    }

    // An element whose centre is `center` canvas units from its parent's centre.
    GameObject& element(const std::string& name, GameObject& parent, Vec2 center, Vec2 size) {
        GameObject& o = engine.create_object(name, &parent);
        RectTransform& rt = o.add_component<RectTransform>();
        rt.anchored_position = center;
        rt.size_delta = size;
        return o;
    }

    // A button with an image, recording its clicks in `clicks`.
    Button& button(const std::string& name, GameObject& parent, Vec2 center,
                   Vec2 size = {200, 100}) {
        GameObject& o = element(name, parent, center, size);
        o.add_component<Image>();
        Button& b = o.add_component<Button>();
        b.add_listener([this, name] { clicks.push_back(name); });
        return b;
    }

    // A canvas point `offset` from the canvas centre, on the 1920x1080 screen.
    static Vec2 at(Vec2 offset = {}) { return Vec2{960, 540} + offset; }

    engine::Engine engine;
    UiSystem& ui = engine.system<UiSystem>();
    GameObject& canvas = make_canvas("Canvas");
    std::vector<std::string> clicks;
};

}  // namespace ui_test
