// The driving screens' shared makers (see drive_screen.h).
#include "game/common/drive_screen.h"

#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/aids_drawer.h"
#include "game/common/drive_icons.h"
#include "game/common/ui_theme.h"
#include "kit/vehicle/control_sprites.h"
#include "kit/vehicle/gear_switch.h"
#include "kit/vehicle/mobile_controls.h"
#include "kit/vehicle/steering_wheel.h"

namespace game::drive {

namespace ui = engine::ui;
using ui::Vec2;

namespace {

// The column's centre line and its pitch, from the reference screen's top-left corner; the
// drawer's body starts right of it, below the city's cash and map button. Five at hand and a
// drawer of four rows keep clear of the steering on a phone's canvas, 844 units high.
constexpr float kColumnX = 75;
// The first button's centre. The pitch of 118 is a button's height of 110 plus a gap of 8, so a
// taller button needs a larger pitch.
constexpr float kColumnTop = 70;
constexpr float kPitch = 118;
// The column's buttons end at 75 + 60 = 135, which leaves 10 units before the drawer's body.
constexpr float kBodyLeft = 145;
constexpr float kBodyTop = 128;
constexpr float kPadding = 8;
constexpr float kGap = 8;
constexpr int kColumns = 3;

constexpr Vec2 kIcon{50, 50};
constexpr int kCaptionSize = 22;

// The driving controls' places (centres) and sizes: the steering's from the bottom-left corner,
// the pedals' and the gear switch's from the bottom-right one.
struct Place {
    Vec2 at, size;
};
// In the same order as kPads in steering_controls(), which pairs the two by index.
constexpr Place kSteer[] = {{{140, 120}, {160, 160}}, {{320, 120}, {160, 160}}};
constexpr Place kWheel{{140, 125}, {220, 220}};
constexpr Place kBrake{{-340, 120}, {160, 160}};
constexpr Place kRace{{-140, 140}, {160, 240}};
// Its lower edge is at 265 - 55 = 210, 10 units above the brake's top at 120 + 80 = 200.
constexpr Place kGear{{-340, 265}, {140, 110}};

// Held down, the pad sets one of the driver's controls to `value`; let go, back to 0.
ui::EventTrigger& hold(engine::GameObject& pad, const std::shared_ptr<kit::HeldInput>& touch,
                       float kit::DriverCommands::*control, float value) {
    // An EventTrigger already on the pad is reused, so its other listeners stay beside the ones
    // added here.
    auto* existing = pad.get_component<ui::EventTrigger>();
    auto& trigger = existing ? *existing : pad.add_component<ui::EventTrigger>();
    // The listeners copy the shared pointer, which keeps the input alive for as long as they
    // exist.
    trigger.entry(ui::TriggerEvent::pointer_down).add_listener([touch, control, value] {
        touch->commands.*control = value;
    });
    trigger.entry(ui::TriggerEvent::pointer_up).add_listener([touch, control] {
        touch->commands.*control = 0;
    });
    return trigger;
}

}  // namespace

ui::Button& icon_button(const ui::UiMaker& ui, engine::GameObject& parent, const IconButton& button,
                        Vec2 at, Vec2 anchor) {
    const GameTheme& theme = ui_theme();
    const ui::ButtonStyle& style = button.lit ? theme.icon_button_lit : theme.icon_button;
    // The button's own caption is left empty, because the text goes in the "Label" child below,
    // under the icon.
    ui::Button& b = ui.button(button.name, parent, at, kIconButtonSize, "", style, anchor);
    // The face's summed channels choose the ink, dark on a light face and light on a dark one, for
    // both the icon and the caption.
    const bool light = style.face.r + style.face.g + style.face.b > theme.light_face;
    const engine::Color ink = light ? theme.dark_text : theme.text;
    engine::GameObject& o = b.game_object();
    ui::Image& icon = ui.image("Icon", o, {0, 24}, kIcon, button.icon, ink);
    // Keeps the picture from taking the pointer from the button under it.
    icon.raycast_target = false;
    ui.text("Label", o, {0, -28}, {kIconButtonSize.x - 8, 52}, button.caption, kCaptionSize, ink);
    return b;
}

// Uses the enum's order as the row, so reordering AtHand moves the buttons. The horn, 1, lands at
// (75, -188); y is negative because it runs down from the top edge.
Vec2 at_hand(AtHand place) {
    return {kColumnX, -kColumnTop - kPitch * float(int(place))};
}

// The button's centre, measured from the body's top-left corner, for slots counted from 0. Slot 4
// is column 1, row 1: x = 8 + 60 + 128 = 196 and y = -(8 + 55 + 118) = -181. A slot of rows × 3 or
// more falls outside the body.
Vec2 drawer_slot(int slot) {
    const int column = slot % kColumns, row = slot / kColumns;
    return {kPadding + kIconButtonSize.x / 2 + (kIconButtonSize.x + kGap) * float(column),
            -(kPadding + kIconButtonSize.y / 2 + (kIconButtonSize.y + kGap) * float(row))};
}

Drawer aids_drawer(const ui::UiMaker& ui, engine::GameObject& parent, int rows,
                   std::function<bool()> in_hand) {
    using namespace ui::anchors;
    icons::add_drive_icons(ui.engine().system<engine::TextureLibrary>());
    // Must follow the same padding and gaps as drawer_slot(). Four rows make 392 by 480: 16 + 3 ×
    // 120 + 2 × 8 wide, 16 + 4 × 110 + 3 × 8 high.
    const Vec2 size{2 * kPadding + kColumns * kIconButtonSize.x + (kColumns - 1) * kGap,
                    2 * kPadding + float(rows) * kIconButtonSize.y + float(rows - 1) * kGap};
    // Places are centres, so half the size is added to the left and top edges.
    engine::GameObject& body =
        ui.panel("Aids", parent, {kBodyLeft + size.x / 2, -kBodyTop - size.y / 2}, size,
                 ui_theme().drawer, kTopLeft);
    body.set_active(false);
    // The handle's two faces share one place in the column, so only one of them should be up at a
    // time.
    ui::Button& open = icon_button(ui, parent, {"Open_Aids", icons::kDrawerOpen, "More"},
                                   at_hand(AtHand::drawer), kTopLeft);
    ui::Button& close = icon_button(ui, parent, {"Close_Aids", icons::kDrawerClose, "Close", true},
                                    at_hand(AtHand::drawer), kTopLeft);
    auto& drawer = parent.add_component<AidsDrawer>();
    drawer.body = &body;
    drawer.open_face = &open.game_object();
    drawer.close_face = &close.game_object();
    drawer.in_hand = std::move(in_hand);
    // Comes after the fields are filled, since it brings the drawer in line with them.
    drawer.refresh();
    // The listeners test this Ref before using it, so a press after the drawer has gone does
    // nothing.
    engine::Ref<AidsDrawer> handle = &drawer;
    open.add_listener([handle] {
        if (handle) handle->set_open(true);
    });
    close.add_listener([handle] {
        if (handle) handle->set_open(false);
    });
    // The result holds references, so it must not be used after the body is destroyed.
    return {body, body.add_component<ui::SwitchPanel>()};
}

void steering_controls(const ui::UiMaker& ui, engine::GameObject& parent,
                       const std::shared_ptr<kit::HeldInput>& touch) {
    using namespace ui::anchors;
    kit::add_control_sprites(ui.engine().system<engine::TextureLibrary>());
    // One stretched parent for both arrows lets them be shown or hidden together, while each still
    // hangs from the bottom-left corner.
    engine::GameObject& buttons = ui.stretched("Steer_Buttons", parent);
    const std::pair<const char*, float> kPads[] = {{"Steer_Left", -1}, {"Steer_Right", 1}};
    for (std::size_t i = 0; i < std::size(kPads); ++i) {
        auto [name, steer] = kPads[i];
        engine::GameObject& o =
            ui.element(name, buttons, kSteer[i].at, kSteer[i].size, kBottomLeft);
        // The name serves as both the object's name and its sprite's, so renaming a pad means
        // renaming its picture too.
        o.add_component<ui::Image>().sprite = name;
        hold(o, touch, &kit::DriverCommands::steer, steer);
    }
    engine::GameObject& wheel =
        ui.element("Steering_Wheel", parent, kWheel.at, kWheel.size, kBottomLeft);
    wheel.add_component<ui::Image>().sprite = kit::kSteeringWheelSprite;
    // The wheel writes to the same input as the arrows, so the bus reads one source whichever is
    // shown.
    wheel.add_component<kit::SteeringWheel>().output = touch;
    auto& shown = parent.add_component<kit::MobileControls>();
    shown.touch_buttons = &buttons;
    shown.steering_wheel = &wheel;
}

const std::vector<std::string>& pedal_sprites(Pedal pedal) {
    // Static, so the returned reference holds for the rest of the run; pedal_control()'s listeners
    // rely on that. In this function the names hide the Place constants kBrake and kRace.
    static const std::vector<std::string> kBrake{"brake_released", "brake_pressed"};
    static const std::vector<std::string> kRace{"race_released", "race_pressed"};
    return pedal == Pedal::brake ? kBrake : kRace;
}

ui::EventTrigger& pedal_control(const ui::UiMaker& ui, engine::GameObject& parent, Pedal pedal,
                                const std::shared_ptr<kit::HeldInput>& touch) {
    kit::add_control_sprites(ui.engine().system<engine::TextureLibrary>());
    const bool brake = pedal == Pedal::brake;
    const Place& place = brake ? kBrake : kRace;
    engine::GameObject& o =
        ui.element(brake ? "Brake" : "Race", parent, place.at, place.size, ui::kBottomRight);
    auto& image = o.add_component<ui::Image>();
    const std::vector<std::string>& sprites = pedal_sprites(pedal);
    image.sprite = sprites[0];
    engine::Ref<ui::Image> shown = &image;
    // A held pedal gives its full value, 1. The listeners below join the same trigger and only
    // change the picture.
    ui::EventTrigger& trigger =
        hold(o, touch, brake ? &kit::DriverCommands::brake : &kit::DriverCommands::throttle, 1);
    // `sprites` is captured by reference, which works after this function returns because it
    // refers to pedal_sprites()'s static list; a local copy would dangle.
    trigger.entry(ui::TriggerEvent::pointer_down).add_listener([shown, &sprites] {
        if (shown) shown->sprite = sprites[1];
    });
    trigger.entry(ui::TriggerEvent::pointer_up).add_listener([shown, &sprites] {
        if (shown) shown->sprite = sprites[0];
    });
    return trigger;
}

ui::Button& gear_control(const ui::UiMaker& ui, engine::GameObject& parent) {
    ui::Button& gear = ui.button("Gear", parent, kGear.at, kGear.size, "D", ui_theme().icon_button,
                                 ui::kBottomRight);
    gear.game_object().add_component<kit::GearSwitch>();
    return gear;
}

}  // namespace game::drive
