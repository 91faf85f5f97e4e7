// The UI proving ground's probe behaviour and the scene builder of "UiGround".
#include "app/qa/ui_ground.h"

#include <cmath>

#include "app/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace app {

namespace ui = engine::ui;

// The name is the argument stored with each button's listener. Pressing one button twice leaves
// last_pressed the same, so the count is what shows the second press.
void UiProbe::Pressed(std::string name) {
    last_pressed = std::move(name);
    ++presses;
}

void UiProbe::Unlock() {
    // Does nothing when the reference is empty.
    if (ui::Button* b = locked.get()) b->interactable = true;
}

// Keeps the field, the label and the bar in step. The label and bar are used unchecked, so both
// must be assigned before the slider can notify.
void UiProbe::SetVolume(float value) {
    volume = value;
    // Rounds to the nearest whole percent: 0.5 gives "Volume 50%" and 0.126 gives "Volume 13%".
    volume_label->text = "Volume " + std::to_string(std::lround(value * 100)) + "%";
    volume_bar->set_fill_amount(value);
}

void UiProbe::SetLevel(int value) {
    level = value;
}

void UiProbe::Greet(std::string name) {
    player_name = std::move(name);
    // Reads player_name because name has just been moved from. An empty entry gives "Hello?"
    // instead of a greeting that ends in a comma.
    greeting->text = player_name.empty() ? "Hello?" : "Hello, " + player_name;
}

REGISTER_CLASS(UiProbe, "UiProbe") {
    b.field("last_pressed", &UiProbe::last_pressed)
        .field("presses", &UiProbe::presses)
        .field("volume", &UiProbe::volume)
        .field("level", &UiProbe::level)
        .field("player_name", &UiProbe::player_name)
        .field("volume_label", &UiProbe::volume_label)
        .field("volume_bar", &UiProbe::volume_bar)
        .field("greeting", &UiProbe::greeting)
        .field("locked", &UiProbe::locked);
    b.command("Pressed", &UiProbe::Pressed)
        .command("Unlock", &UiProbe::Unlock)
        .command("SetVolume", &UiProbe::SetVolume)
        .command("SetLevel", &UiProbe::SetLevel)
        .command("Greet", &UiProbe::Greet);
}

namespace {

// An element centred on the panel's centre, `at` from it, in reference pixels.
engine::GameObject& element(engine::Engine& e, std::string name, engine::GameObject& parent,
                            ui::Vec2 at, ui::Vec2 size) {
    engine::GameObject& o = e.create_object(std::move(name), &parent);
    auto& rt = o.add_component<ui::RectTransform>();
    rt.anchored_position = at;
    rt.size_delta = size;
    return o;
}

// Fills the parent's rectangle, less `inset` on every side.
engine::GameObject& stretched(engine::Engine& e, std::string name, engine::GameObject& parent,
                              float inset) {
    engine::GameObject& o = e.create_object(std::move(name), &parent);
    auto& rt = o.add_component<ui::RectTransform>();
    rt.anchor_min = {0, 0};
    rt.anchor_max = {1, 1};
    // With the anchors on the parent's corners, size_delta is the difference from the parent's
    // size. An inset of 10 in a 500 by 80 parent gives -20 on each axis, so 480 by 60.
    rt.size_delta = {-2 * inset, -2 * inset};
    return o;
}

// Covers the whole parent and centres the text in it, so the caption follows the parent's size.
ui::Text& label(engine::Engine& e, engine::GameObject& parent, std::string text) {
    auto& t = stretched(e, "Label", parent, 0).add_component<ui::Text>();
    t.text = std::move(text);
    t.font_size = 32;
    t.alignment = ui::TextAnchor::middle_center;
    return t;
}

ui::Button& button(engine::Engine& e, engine::GameObject& parent, const std::string& name,
                   ui::Vec2 at, UiProbe& probe) {
    engine::GameObject& o = element(e, name, parent, at, {300, 120});
    o.add_component<ui::Image>().color = {0.2f, 0.4f, 0.8f, 1};
    auto& b = o.add_component<ui::Button>();
    // The button's name is stored as a fixed argument, which lets one Pressed command serve every
    // button and still tell them apart.
    engine::CommandArg arg;
    arg.kind = engine::ArgKind::string;
    arg.string = name;
    b.add_persistent_listener(probe, "UiProbe", "Pressed", arg);
    label(e, o, name);
    return b;
}

ui::Slider& slider(engine::Engine& e, engine::GameObject& parent, std::string name, ui::Vec2 at) {
    engine::GameObject& o = element(e, std::move(name), parent, at, {600, 40});
    o.add_component<ui::Image>().color = {0.3f, 0.3f, 0.3f, 1};
    auto& s = o.add_component<ui::Slider>();
    engine::GameObject& fill = stretched(e, "Fill", o, 0);
    fill.add_component<ui::Image>().color = {0.9f, 0.6f, 0.1f, 1};
    // The handle is 60 high on a track of 40, so it stands out 10 above and 10 below.
    engine::GameObject& handle = element(e, "Handle", o, {0, 0}, {30, 60});
    handle.add_component<ui::Image>();
    // The slider needs these two references to know which children show its value.
    s.fill_rect = fill.get_component<ui::RectTransform>();
    s.handle_rect = handle.get_component<ui::RectTransform>();
    return s;
}

// The probe comes first because every button binds a listener to it; its references to widgets are
// filled in as those are made.
void build_ui_ground(engine::Engine& e) {
    engine::GameObject& probe_object = e.create_object("UiProbe");
    UiProbe& probe = probe_object.add_component<UiProbe>();

    engine::GameObject& canvas = e.create_object("Canvas");
    canvas.add_component<ui::RectTransform>();
    canvas.add_component<ui::Canvas>();
    engine::GameObject& panel = stretched(e, "Panel", canvas, 100);
    panel.add_component<ui::Image>().color = {0.1f, 0.1f, 0.1f, 0.9f};

    auto& title = element(e, "Title", panel, {0, 380}, {1200, 80}).add_component<ui::Text>();
    title.text = "UI proving ground";
    title.font_size = 48;
    title.raycast_target = false;

    // Back and Front overlap on purpose of the layout: each is 300 wide, so Back spans x -300 to 0
    // and Front -200 to 100. In the shared strip from -200 to 0, sibling order decides which one
    // is on top.
    button(e, panel, "Back", {-150, 200}, probe);
    button(e, panel, "Front", {-50, 200}, probe);
    probe.locked = &button(e, panel, "Locked", {300, 200}, probe);
    // Starts locked; the Unlock command is what makes it interactable.
    probe.locked->interactable = false;
    ui::Button& unlock = button(e, panel, "Unlock", {650, 200}, probe);
    // A second listener besides the one button() added, so one press both records "Unlock" and
    // frees the locked button.
    unlock.add_persistent_listener(probe_object, "UiProbe", "Unlock");
    button(e, panel, "Hidden", {-600, 200}, probe).game_object().set_active(false);
    // Centred on the same point as the popup's Toast, which is larger, 400 by 160 against 300 by
    // 120, and so covers it whole.
    button(e, panel, "Behind", {650, -300}, probe);

    ui::Slider& volume = slider(e, panel, "Volume", {0, 0});
    // Set without notifying, as the label and bar do not exist yet and SetVolume would use them.
    // The label text, the probe's volume and the bar's fill are therefore set to the matching 50
    // percent by hand below.
    volume.set_value_without_notify(0.5f);
    volume.on_value_changed.add_dynamic_listener(probe, "UiProbe", "SetVolume");
    auto& volume_label =
        element(e, "VolumeLabel", panel, {500, 0}, {300, 60}).add_component<ui::Text>();
    volume_label.text = "Volume 50%";
    volume_label.font_size = 32;
    probe.volume_label = &volume_label;
    probe.volume = 0.5f;
    auto& bar = element(e, "Bar", panel, {0, -120}, {600, 40}).add_component<ui::Image>();
    // The fill amount works along this direction, so the bar grows sideways with the volume.
    bar.fill_method = ui::FillMethod::horizontal;
    bar.set_fill_amount(0.5f);
    probe.volume_bar = &bar;

    ui::Slider& level = slider(e, panel, "Level", {0, -220});
    // Together with whole numbers this gives ten values, 0 to 9, which fit SetLevel's int
    // parameter.
    level.set_range(0, 9);
    level.set_whole_numbers(true);
    level.on_value_changed.add_dynamic_listener(probe_object, "UiProbe", "SetLevel");

    engine::GameObject& name = element(e, "Name", panel, {-500, -300}, {500, 80});
    name.add_component<ui::Image>();
    auto& field = name.add_component<ui::InputField>();
    // With "Hello, " in front, the longest typed name makes a greeting of 19 characters.
    field.character_limit = 12;
    auto& shown = stretched(e, "Text", name, 10).add_component<ui::Text>();
    shown.font_size = 32;
    field.text_component = &shown;
    engine::GameObject& hint = stretched(e, "Placeholder", name, 10);
    hint.add_component<ui::Text>().text = "Enter a name";
    // The field gets the hint's object, but the text component itself for the typed text.
    field.placeholder = &hint;
    field.set_text_without_notify("");
    // Bound to the end of an edit, so the greeting does not change with each key typed.
    field.on_end_edit.add_dynamic_listener(probe, "UiProbe", "Greet");
    auto& greeting = element(e, "Greeting", panel, {0, -300}, {500, 80}).add_component<ui::Text>();
    greeting.font_size = 32;
    probe.greeting = &greeting;

    engine::GameObject& popup = e.create_object("Popup");
    // The higher sort order puts this canvas above the main one, so Toast lies over Behind.
    popup.add_component<ui::Canvas>().sort_order = 1;
    engine::GameObject& toast = element(e, "Toast", popup, {650, -300}, {400, 160});
    toast.add_component<ui::Image>().color = {0, 0, 0, 0.8f};
}

}  // namespace

void register_ui_ground(engine::SceneCatalog& catalog) {
    catalog.add({"UiGround"}, -1, build_ui_ground);
}

namespace {
const SceneRegistration registration(register_ui_ground);
}  // namespace

}  // namespace app
