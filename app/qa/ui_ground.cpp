// The UI proving ground's probe behaviour and the scene builder of "UiGround".
#include "app/qa/ui_ground.h"

#include <cmath>

#include "app/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_maker.h"

namespace app {

namespace ui = engine::ui;

// Each button made by button() below calls this with its own name. The count covers all of them
// together, so a second press of the same button shows in presses although last_pressed stays the
// same.
void UiProbe::Pressed(std::string name) {
    last_pressed = std::move(name);
    ++presses;
}

// Does nothing when locked refers to no button. The Unlock button carries this binding besides its
// Pressed one, so one press of it is both recorded and acted on.
void UiProbe::Unlock() {
    if (ui::Button* b = locked.get()) b->interactable = true;
}

// Needs volume_label and volume_bar to be set. The percentage is rounded to the nearest whole
// number for the label only: 0.256 gives 25.6 and reads "Volume 26%", while volume and the bar
// keep 0.256.
void UiProbe::SetVolume(float value) {
    volume = value;
    volume_label->text = "Volume " + std::to_string(std::lround(value * 100)) + "%";
    volume_bar->set_fill_amount(value);
}

void UiProbe::SetLevel(int value) {
    level = value;
}

void UiProbe::Greet(std::string name) {
    player_name = std::move(name);
    // Reads player_name and not name, whose content was moved away on the line above.
    greeting->text = player_name.empty() ? "Hello?" : "Hello, " + player_name;
}

// The listeners in build_ui_ground find the class and its commands by these strings, so a rename
// here must be made there too.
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

// The ground's look: the engine's plain theme, captions one size, the slider's knob a tall bar.
const ui::Theme& ui_ground_theme() {
    // Built once, on the first call, and kept for the rest of the run, so the reference handed to
    // UiMaker stays valid after the scene is built.
    static const ui::Theme theme = [] {
        ui::Theme t;
        t.match = 0;
        t.button.caption_scale = 0;
        t.button.caption_max = 32;
        t.slider.knob_scale = {0.75f, 1.5f};
        return t;
    }();
    return theme;
}

// The one name goes to the maker and into the stored argument of the Pressed binding, so
// last_pressed tells exactly which button was hit. Two buttons with the same name could not be
// told apart.
ui::Button& button(const ui::UiMaker& ui, engine::GameObject& parent, const std::string& name,
                   ui::Vec2 at, UiProbe& probe) {
    ui::Button& b = ui.button(name, parent, at, {300, 120}, name);
    engine::CommandArg arg;
    arg.kind = engine::ArgKind::string;
    arg.string = name;
    b.add_persistent_listener(probe, "UiProbe", "Pressed", arg);
    return b;
}

void build_ui_ground(engine::Engine& e) {
    engine::GameObject& probe_object = e.create_object("UiProbe");
    UiProbe& probe = probe_object.add_component<UiProbe>();

    const ui::UiMaker ui{e, ui_ground_theme()};
    engine::GameObject& canvas = ui.canvas("Canvas").game_object();
    engine::GameObject& panel = ui.stretched("Panel", canvas, 100);
    panel.add_component<ui::Image>().color = {0.1f, 0.1f, 0.1f, 0.9f};

    auto& title = ui.element("Title", panel, {0, 380}, {1200, 80}).add_component<ui::Text>();
    title.text = "UI proving ground";
    title.font_size = 48;
    // Keeps the title from taking pointer hits; it is there to be read only.
    title.raycast_target = false;

    // With positions as centres and a width of 300, Back spans x -300 to 0 and Front -200 to 100.
    // Back's centre at -150 is therefore covered, and only its strip from -300 to -200 can be hit.
    // Front must be created second to lie on top.
    button(ui, panel, "Back", {-150, 200}, probe);
    button(ui, panel, "Front", {-50, 200}, probe);
    probe.locked = &button(ui, panel, "Locked", {300, 200}, probe);
    probe.locked->interactable = false;
    ui::Button& unlock = button(ui, panel, "Unlock", {650, 200}, probe);
    unlock.add_persistent_listener(probe_object, "UiProbe", "Unlock");
    // Deactivated only after its listener is bound, so a press that wrongly reached it would show
    // up in the probe.
    button(ui, panel, "Hidden", {-600, 200}, probe).game_object().set_active(false);
    button(ui, panel, "Behind", {650, -300}, probe);

    ui::Slider& volume = ui.slider("Volume", panel, {0, 0}, {600, 40});
    // The label and the bar do not exist yet, so the starting value is not sent through SetVolume.
    // It is written by hand to the slider, the label's text, probe.volume and the bar's fill;
    // change all four together.
    volume.set_value_without_notify(0.5f);
    volume.on_value_changed.add_dynamic_listener(probe, "UiProbe", "SetVolume");
    auto& volume_label =
        ui.element("VolumeLabel", panel, {500, 0}, {300, 60}).add_component<ui::Text>();
    volume_label.text = "Volume 50%";
    volume_label.font_size = 32;
    probe.volume_label = &volume_label;
    probe.volume = 0.5f;
    auto& bar = ui.element("Bar", panel, {0, -120}, {600, 40}).add_component<ui::Image>();
    bar.fill_method = ui::FillMethod::horizontal;
    bar.set_fill_amount(0.5f);
    probe.volume_bar = &bar;

    ui::Slider& level = ui.slider("Level", panel, {0, -220}, {600, 40});
    level.set_range(0, 9);
    // Keeps the slider on the ten values 0 to 9, which fits SetLevel's int parameter.
    level.set_whole_numbers(true);
    level.on_value_changed.add_dynamic_listener(probe_object, "UiProbe", "SetLevel");

    engine::GameObject& name = ui.element("Name", panel, {-500, -300}, {500, 80});
    name.add_component<ui::Image>();
    auto& field = name.add_component<ui::InputField>();
    field.character_limit = 12;
    auto& shown = ui.stretched("Text", name, 10).add_component<ui::Text>();
    shown.font_size = 32;
    field.text_component = &shown;
    engine::GameObject& hint = ui.stretched("Placeholder", name, 10);
    hint.add_component<ui::Text>().text = "Enter a name";
    field.placeholder = &hint;
    field.set_text_without_notify("");
    // Bound to the end of editing, so the greeting changes once per entry and not with each
    // letter.
    field.on_end_edit.add_dynamic_listener(probe, "UiProbe", "Greet");
    auto& greeting = ui.element("Greeting", panel, {0, -300}, {500, 80}).add_component<ui::Text>();
    greeting.font_size = 32;
    probe.greeting = &greeting;

    engine::GameObject& popup = e.create_object("Popup");
    popup.add_component<ui::Canvas>().sort_order = 1;
    // Same centre as Behind but larger: the toast spans x 450 to 850 and y -380 to -220, the
    // button 500 to 800 and -360 to -240, so no edge of the button sticks out. Move the two
    // together.
    engine::GameObject& toast = ui.element("Toast", popup, {650, -300}, {400, 160});
    toast.add_component<ui::Image>().color = {0, 0, 0, 0.8f};
}

}  // namespace

void register_ui_ground(engine::SceneCatalog& catalog) {
    // The -1 gives the scene no build position; it is loaded by its name.
    catalog.add({"UiGround"}, -1, build_ui_ground);
}

namespace {
const SceneRegistration ui_ground_registration(register_ui_ground);
}  // namespace

}  // namespace app
