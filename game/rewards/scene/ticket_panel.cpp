/*
 * Builds the ticket-sale panel in two steps: one function creates the objects, the other finds
 * them again and hands them to the display behaviour. The two agree only through object names such
 * as "Seats" and "timerText" and through child order, so building has to come first and a rename
 * has to be made on both sides. Every seat is a free picture with a hidden sold picture as its
 * first child, and the display's image list collects those children.
 */
#include "game/rewards/scene/ticket_panel.h"

#include "engine/ui/rect_transform.h"
#include "game/common/scene_parts.h"
#include "game/common/ui_theme.h"
#include "game/rewards/scene/reward_pictures.h"

namespace game {

namespace {

using namespace reward_pictures;
using engine::GameObject;
using engine::ui::Vec2;
using parts::indexed;

constexpr int kRows = 4, kColumns = 8;
constexpr Vec2 kSeat{110, 110};
constexpr float kAisle = 90;  // between the fourth and fifth column
constexpr engine::Color kFreeSeat{0.42f, 0.48f, 0.6f, 1};
constexpr engine::Color kSoldSeat{0.96f, 0.45f, 0.12f, 1};
constexpr engine::Color kBackdrop{0.06f, 0.09f, 0.18f, 1};

// Centres the grid on x = 0. The width is 8 * 110 + 90 = 970, so column 0 lands at -430 and column
// 7 at 430; columns 3 and 4 land at -100 and 100, one seat plus the aisle apart. Rows step down by
// 126.5, from 170 to -209.5.
Vec2 seat_at(int row, int column) {
    const float width = kColumns * kSeat.x + kAisle;
    float x = -width / 2 + kSeat.x * (float(column) + 0.5f) + (column >= kColumns / 2 ? kAisle : 0);
    float y = 170 - kSeat.y * 1.15f * float(row);
    return {x, y};
}

}  // namespace

void build_ticket_sale(engine::Engine& e, engine::GameObject& p) {
    const engine::ui::UiMaker ui = ui_maker(e);
    add_reward_pictures(e);
    // Opaque: the seats must not mix with the screen below.
    ui.stretched("Backdrop", p).add_component<engine::ui::Image>().color = kBackdrop;
    // Top to bottom within 844 units, a phone's canvas in a level.
    ui.text("Title", p, {0, 365}, {1200, 90}, "Tickets on sale", 64, {1, 0.85f, 0.3f, 1});
    ui.text("Hint", p, {0, 290}, {1400, 60}, "The bus leaves when the clock runs out", 34);
    GameObject& seats = ui.stretched("Seats", p);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const int k = row * kColumns + column;
            engine::ui::Image& free =
                ui.image("Seat" + std::to_string(k), seats, seat_at(row, column), kSeat,
                         "reward_seat", kFreeSeat);
            // Has to be the seat's first child, because wiring takes child 0. Row 2, column 3
            // gives k = 19, hence "images[19]".
            GameObject& sold = ui.image(indexed("images", k), free.game_object(), {0, 0}, kSeat,
                                        "reward_seat", kSoldSeat)
                                   .game_object();
            ui.image("Tick", sold, {0, 6}, {56, 56}, "reward_tick");
            // The tick is a child of the sold picture, so this one switch hides both.
            sold.set_active(false);
        }
    ui.text("activeImagesText", p, {-420, -335}, {400, 90}, "0 Sold", 56);
    ui.text("timerText", p, {0, -335}, {400, 90}, "00:00:08", 56, {1, 0.85f, 0.3f, 1});
    ui.button("Next_Button", p, {420, -335}, {260, kSmallestTap}, "Next", ui_theme().reward_button);
}

void wire_ticket_sale(engine::GameObject& p, TicketSale& display,
                      engine::GameObject* control_panel) {
    engine::Transform* seats = p.transform().find("Seats");
    // Entries are appended, so wiring the same display twice would list each seat twice.
    for (engine::Transform* seat : seats->children())
        display.images.push_back(&seat->child(0).game_object());
    display.activeImagesText =
        p.transform().find("activeImagesText")->game_object().get_component<engine::ui::Text>();
    display.timerText =
        p.transform().find("timerText")->game_object().get_component<engine::ui::Text>();
    display.Ticket_Panel = &p;
    display.Control_Panel = control_panel;
    GameObject& next = p.transform().find("Next_Button")->game_object();
    display.Next_Button = &next;
    // Next ends the wait at once. The panel then goes, and with it the countdown, so the end
    // call runs once; the loading panel the end call shows takes its place.
    auto& pressed = *next.get_component<engine::ui::Button>();
    // The method is bound by its name as text, so renaming OnTimerEnd means changing this string
    // too.
    pressed.add_persistent_listener(display, std::string(display.class_name()), "OnTimerEnd");
    engine::Ref<GameObject> target = &p;
    pressed.add_listener([target] {
        if (target) target->set_active(false);
    });
}

}  // namespace game
