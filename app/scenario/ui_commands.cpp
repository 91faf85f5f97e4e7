// The scenario commands of the UI: pressing buttons, sliding sliders, typing into input fields
// and dragging as the player does (through engine/ui/player_actions.h), and the expectations on
// texts, interactable flags, image fills and slider values.
#include <cmath>

#include "app/scenario/session.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/player_actions.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace app {

namespace {

using Words = std::vector<std::string>;
namespace ui = engine::ui;

// Absolute, and shared by fills and sliders. The engine holds floats while the script's number is
// a double, so equality would reject even 0.3; with this margin "0.333" also matches a third,
// being off by about 0.00033.
constexpr double kTolerance = 0.001;

ui::UiSystem& ui_of(Session& s) {
    return s.engine().system<ui::UiSystem>();
}

// Turns the player actions' result into the session's way of failing: an empty string means the
// action went through, and a non-empty one is the reason it did not, thrown with the command in
// front.
void fail_on(const std::string& error, const std::string& command) {
    if (!error.empty()) throw ScenarioError(command + ": " + error);
}

// Fails in two ways: s.object() throws when the word does not resolve, and the throw below covers
// an object that resolves but lacks a T. Callers therefore get a reference and need no null check.
template <class T>
T& component(Session& s, const std::string& word, const char* what) {
    engine::GameObject& o = s.object(word);
    T* c = o.get_component<T>();
    if (!c) throw ScenarioError(word + " has no " + what);
    return *c;
}

void press(Session& s, const Words& w) {
    need_words(w, 1, "press <object>");
    fail_on(ui::press(ui_of(s), s.object(w[0])), "press " + w[0]);
}

void slide(Session& s, const Words& w) {
    need_words(w, 2, "slide <object> <value>");
    // Parsed before the object is looked up, so a malformed number is the error reported even if
    // the object is missing too.
    auto value = float(number_arg(w[1]));
    fail_on(ui::slide(ui_of(s), s.object(w[0]), value), "slide " + w[0]);
}

void type(Session& s, const Words& w) {
    need_words(w, 2, "type <object> \"<text>\"");
    fail_on(ui::type(ui_of(s), s.object(w[0]), w[1]), "type " + w[0]);
}

// A drag in ten moves, a frame after the press and after each move, and one after the release.
void drag(Session& s, const Words& w) {
    need_words(w, 3, "drag <object> <dx> <dy>");
    ui::Vec2 delta{float(number_arg(w[1])), float(number_arg(w[2]))};
    constexpr int kMoves = 10;
    // The callback lets the game run while the pointer is still held: one frame after the press
    // and ten for the moves, so with the frame below a drag takes 12 in all.
    fail_on(ui::drag(ui_of(s), s.object(w[0]), delta, kMoves, [&] { s.frames(1); }),
            "drag " + w[0]);
    // Reached only when the drag succeeded, since fail_on throws otherwise.
    s.frames(1);
}

// The text shown on the object: its Text, or the text of its input field.
void expect_text(Session& s, const Words& w) {
    need_words(w, 2, "expect text <object> \"<text>\"");
    engine::GameObject& o = s.object(w[0]);
    std::string found;
    // Text is tried first, so an object with both components is judged by its Text.
    if (auto* t = o.get_component<ui::Text>())
        found = t->text;
    else if (auto* f = o.get_component<ui::InputField>())
        found = f->text();
    else
        throw ScenarioError(w[0] + " has no Text");
    // The match is exact: case, blanks and punctuation all count.
    if (found != w[1]) expectation_failed("text \"" + w[1] + "\"", "\"" + found + "\"");
}

void expect_interactable(Session& s, const Words& w) {
    need_words(w, 2, "expect interactable <object> true|false");
    bool want = bool_arg(w[1]);
    auto& selectable = component<ui::Selectable>(s, w[0], "button, slider or other selectable");
    if (selectable.interactable != want)
        expectation_failed(w[0] + " interactable " + w[1],
                           selectable.interactable ? "interactable" : "not interactable");
}

void expect_fill(Session& s, const Words& w) {
    need_words(w, 2, "expect fill <object> <value>");
    double want = number_arg(w[1]);
    float found = component<ui::Image>(s, w[0], "Image").fill_amount();
    if (std::abs(found - want) > kTolerance)
        expectation_failed("fill " + w[1], format_number(found));
}

void expect_slider(Session& s, const Words& w) {
    need_words(w, 2, "expect slider <object> <value>");
    double want = number_arg(w[1]);
    float found = component<ui::Slider>(s, w[0], "Slider").value();
    // The margin does not scale with the slider's range: for an expected 50, a value of 50.0005
    // passes and 50.002 fails.
    if (std::abs(found - want) > kTolerance)
        expectation_failed("slider " + w[1], format_number(found));
}

void add_ui_commands() {
    add_command("press", press);
    add_command("slide", slide);
    add_command("type", type);
    add_command("drag", drag);
    add_expectation("text", expect_text);
    add_expectation("interactable", expect_interactable);
    add_expectation("fill", expect_fill);
    add_expectation("slider", expect_slider);
}

// Constructing this registers the commands during static initialisation. Everything here has
// internal linkage, so no other file can refer to it; linked from a static library, the object
// file could be dropped and its commands would be unknown.
const CommandRegistration ui_commands_registration(add_ui_commands);

}  // namespace

}  // namespace app
