// The UI system of one engine: lays out every enabled canvas once per frame (at render time)
// and before each pointer event, hit-tests the pointer and dispatches pointer and keyboard
// input to widgets, and owns the UI's font. Created by the first canvas that is enabled, or
// by the first text that is measured.
//
// Hit testing: the raycast targets (enabled graphics with raycast_target, enabled widgets) of
// the last layout, in draw order: canvases in their order (canvas.h), and within a canvas
// parents before children and earlier siblings before later ones. The top-most target whose
// rectangle holds the point is hit, and nothing below it: an inactive object is not hit at all,
// while a widget that is not interactable is hit and ignores the event (see selectable.h).
//
// Pointers are fingers, each on its own: finger 0 is the mouse, 1 and up the fingers on a touch
// screen. A finger's press goes to the widget that takes presses there (widget.h). Moving the
// held finger drag_threshold pixels or more starts a drag of the widget that takes drags there;
// when that is another widget, the press ends at once and no click follows. A held finger that
// slides off the widget it pressed (and is not dragging it) lets go of that widget and of no
// other: it gets its pointer up, and no click follows. Releasing clicks the pressed widget when
// no other widget took a drag and the finger is still over it. A widget pressed by two fingers
// hears one pointer down, from the first, and one pointer up, when the last lets go. Moves of a
// finger that is not held do nothing (there is no hover).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/font.h"
#include "engine/ui/geometry.h"
#include "engine/ui/input_field.h"
#include "engine/ui/widget.h"

namespace engine::ui {

class Canvas;
class RectTransform;
class ScrollView;

// What the pointer meets at a point.
struct PointerTarget {
    GameObject* hit = nullptr;  // the top-most raycast target there
    Widget* press = nullptr;    // the widget a press goes to
    Widget* drag = nullptr;     // the widget a drag goes to
};

class UiSystem : public EngineSystem {
public:
    static constexpr const char* kDefaultFontFile =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Made by Engine::system<UiSystem>(); the system needs nothing of the engine itself.
    explicit UiSystem(Engine&) {}

    // The screen (window) size in pixels.
    Vec2 screen_size() const { return screen_; }
    void set_screen_size(Vec2 size) { screen_ = size; }
    // The screen's density in pixels per millimetre, as its platform tells it; 0 when unknown.
    float pixels_per_mm() const { return pixels_per_mm_; }
    void set_pixels_per_mm(float density) { pixels_per_mm_ = density > 0 ? density : 0; }
    // Screen pixels per unit of that canvas on this screen.
    float scale_of(const Canvas& canvas) const;
    float drag_threshold = 10;  // pixels

    // Loaded from the font file on first use.
    const Font& font();
    // The next font() reads this file instead.
    void set_font_file(std::filesystem::path file);

    // Places every element below every enabled canvas and records the raycast targets.
    void layout();
    // The last layout's answer for a screen point. The end of each frame, when destroyed objects
    // are released, forgets that layout: pick finds nothing until the next one.
    PointerTarget pick(Vec2 screen) const;

    // Pointer input of one finger (0: the mouse), in screen pixels; each event lays out first.
    void pointer_down(Vec2 screen, int finger = 0);
    void pointer_move(Vec2 screen, int finger = 0);
    void pointer_up(Vec2 screen, int finger = 0);
    // A press and a release at the same point.
    void click(Vec2 screen, int finger = 0);
    // Whether any finger is held, or that one.
    bool pointer_held() const;
    bool pointer_held(int finger) const;
    // Where a pointer was last seen (held or not), for hover tints; nullopt before any event.
    std::optional<Vec2> pointer_position() const { return pointer_; }
    // Whether a held finger presses the widget (it has not slid off it or been taken by a drag).
    bool is_pressed(const Widget& widget) const;
    // The root canvases of the last layout, in draw order (bottom first).
    const std::vector<Canvas*>& draw_order() const { return order_; }
    // Presses that no UI element took (they go to the world: a prop the player taps). Counted so
    // a reader can tell a new one from the last it saw; the position is that of the latest.
    std::uint64_t world_presses() const { return world_presses_; }
    Vec2 world_press_position() const { return world_press_position_; }

    // Keyboard input goes to the focused input field, if any.
    InputField* focused_field() const { return focused_.get(); }
    // Focuses the field, ending the edit of the field focused before.
    void focus(InputField& field);
    // Ends the edit of the focused field (its end-edit listeners run) and drops the focus.
    void submit();
    void drop_focus() { focused_ = nullptr; }
    // Appends UTF-8 text to the focused field's text.
    void text_input(std::string_view text);
    void backspace();

    // Canvas membership, kept by Canvas::on_enable and on_disable.
    void add_canvas(Canvas& canvas);
    void remove_canvas(Canvas& canvas);

    // Lays out once per drawn frame, for the drawing backend. A frame nobody draws lays out only
    // when something asks: a pointer event, a press, a reader of the screen rectangles.
    void lay_out_for_drawing() {
        if (laid_out_) return;
        layout();
        laid_out_ = true;
    }
    void frame_end() override {
        targets_.clear();
        laid_out_ = false;
    }

private:
    struct Frame {
        Rect rect;
        Vec2 offset, scale;
    };
    struct Target {
        GameObject* object;
        GameObject* canvas;
        Rect screen;
    };

    // The UI components of one object: the first live one of each kind.
    struct Parts {
        RectTransform* rect = nullptr;
        Canvas* canvas = nullptr;
        ScrollView* view = nullptr;
        bool raycast_target = false;
    };

    Parts parts_of(const GameObject& object);
    void visit(GameObject& parent, const Frame& frame, Canvas& canvas);
    void note_target(GameObject& object, const Frame& frame, GameObject& canvas);
    template <class F>
    void send(const Ref<Widget>& widget, const char* what, F&& call);
    // One finger's press.
    struct Press {
        int finger = 0;
        bool dragging = false;
        bool click_pending = false;
        Vec2 press_position{};
        Ref<Widget> pressed;
        Ref<Widget> dragged;
    };
    Press* held(int finger);
    // Whether a held finger other than `press`'s presses that widget.
    bool pressed_by_another(const Press& press, const Widget* widget) const;
    // The finger lets go of its pressed widget (its pointer up, unless another finger holds it).
    void let_go(Press& press, const PointerEvent& e);
    static PointerEvent event(const Press& press, Vec2 at) {
        return {at, press.press_position, press.finger};
    }

    Vec2 screen_{1920, 1080};
    float pixels_per_mm_ = 0;
    std::filesystem::path font_file_ = kDefaultFontFile;
    std::unique_ptr<Font> font_;
    std::vector<Canvas*> canvases_;  // in the order they were enabled
    std::vector<Target> targets_;    // the last layout's, in draw order
    std::vector<Canvas*> order_;     // root canvases of the last layout, in draw order
    // Which UI kinds (a Kind mask, ui_system.cpp) each component type is. dynamic_cast is most
    // of a layout's cost without it; this map is only looked up, never iterated.
    std::unordered_map<const std::type_info*, unsigned> kinds_;

    bool laid_out_ = false;
    std::optional<Vec2> pointer_;
    std::vector<Press> presses_;  // the held fingers, in the order they went down
    std::uint64_t world_presses_ = 0;
    Vec2 world_press_position_{};
    Ref<InputField> focused_;
};

}  // namespace engine::ui
