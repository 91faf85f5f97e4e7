// The driving screens' shared makers (see drive_screen.h).
#include "game/common/drive_screen.h"

#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/common/drive_icons.h"
#include "game/common/ui_theme.h"

namespace game::drive {

namespace ui = engine::ui;
using ui::Vec2;

namespace {

// The column's centre line and its pitch, from the reference screen's top-left corner; the
// drawer's body starts right of it.
constexpr float kColumnX = 95;
constexpr float kColumnTop = 170;
constexpr float kPitch = 125;
constexpr float kBodyLeft = 175;
constexpr float kBodyTop = 120;
constexpr float kPadding = 12;
constexpr float kGap = 10;
constexpr int kColumns = 3;

constexpr Vec2 kIcon{50, 50};
constexpr int kCaptionSize = 22;

}  // namespace

ui::Button& icon_button(const ui::UiMaker& ui, engine::GameObject& parent, const IconButton& button,
                        Vec2 at, Vec2 anchor) {
    const GameTheme& theme = ui_theme();
    const ui::ButtonStyle& style = button.lit ? theme.icon_button_lit : theme.icon_button;
    ui::Button& b = ui.button(button.name, parent, at, kIconButtonSize, "", style, anchor);
    const bool light = style.face.r + style.face.g + style.face.b > theme.light_face;
    const engine::Color ink = light ? theme.dark_text : theme.text;
    engine::GameObject& o = b.game_object();
    ui::Image& icon = ui.image("Icon", o, {0, 24}, kIcon, button.icon, ink);
    icon.raycast_target = false;
    ui.text("Label", o, {0, -28}, {kIconButtonSize.x - 8, 52}, button.caption, kCaptionSize, ink);
    return b;
}

Vec2 at_hand(AtHand place) {
    return {kColumnX, -kColumnTop - kPitch * float(int(place))};
}

Vec2 drawer_slot(int slot) {
    const int column = slot % kColumns, row = slot / kColumns;
    return {kPadding + kIconButtonSize.x / 2 + (kIconButtonSize.x + kGap) * float(column),
            -(kPadding + kIconButtonSize.y / 2 + (kIconButtonSize.y + kGap) * float(row))};
}

Drawer aids_drawer(const ui::UiMaker& ui, engine::GameObject& parent, ui::SwitchPanel& handles,
                   int rows) {
    using namespace ui::anchors;
    icons::add_drive_icons(ui.engine().system<engine::TextureLibrary>());
    const Vec2 size{2 * kPadding + kColumns * kIconButtonSize.x + (kColumns - 1) * kGap,
                    2 * kPadding + float(rows) * kIconButtonSize.y + float(rows - 1) * kGap};
    engine::GameObject& body =
        ui.panel("Aids", parent, {kBodyLeft + size.x / 2, -kBodyTop - size.y / 2}, size,
                 ui_theme().drawer, kTopLeft);
    body.set_active(false);
    engine::Ref<engine::GameObject> shown = &body;
    ui::Button& open = icon_button(ui, parent, {"Open_Aids", icons::kDrawerOpen, "More"},
                                   at_hand(AtHand::drawer), kTopLeft);
    ui::Button& close = icon_button(ui, parent, {"Close_Aids", icons::kDrawerClose, "Close", true},
                                    at_hand(AtHand::drawer), kTopLeft);
    open.add_listener([shown] {
        if (shown) shown->set_active(true);
    });
    close.add_listener([shown] {
        if (shown) shown->set_active(false);
    });
    handles.add(open, close, [shown] { return shown && shown->active_self(); });
    return {body, body.add_component<ui::SwitchPanel>()};
}

}  // namespace game::drive
