// The third level's start tip: a green arch glowing over the road a little ahead of the bus,
// and a card beside the gauges that says what it is.
#include "engine/physics/collider.h"
#include "engine/render/mesh_shapes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/career/scene/city_build.h"
#include "game/career/scene/city_look.h"
#include "game/common/held_hint.h"
#include "game/common/ui_theme.h"
#include "game/world/csDestroyEffect.h"

namespace game::city {

namespace {

namespace ui = engine::ui;

constexpr int kStartHintLevel = 2;
constexpr float kStartHintAt = 24;  // metres along the level's route
constexpr float kArchHeight = 5.5f;
constexpr float kArchBar = 0.6f;
constexpr float kPastTheArch = 8;  // metres: the bus's front is well through

}  // namespace

// The third level (the first the player drives off at once) opens with a tip: a green arch glows
// over the road a little ahead of the bus, and a card beside the gauges says what it is. The card
// goes once the bus has driven through the arch; X, Z or C takes the arch away, its tip with it.
// While a boarding holds the bus the card steps aside, and once the bus is past the arch it goes.
void build_start_hint(Build& b, GameObject& root) {
    if (b.level_no != kStartHintLevel) return;
    const LevelLayout* layout = b.map.level(b.level_no);
    if (!layout || layout->route.size() < 2) return;
    Route route(layout->route, b.map);
    RoutePoint p = route.at(kStartHintAt);
    float half = p.width / 2;

    GameObject& arch = make(b.e, "Start_Hint", &root, p.position, facing(p.forward));
    auto& glow = make(b.e, "Arch_Material", &arch).add_component<engine::Material>();
    glow.name = "Start_Arch";
    glow.color = {0.3f, 1, 0.5f, 1};
    glow.enable_keyword("_EMISSION");
    // The two posts, the bar over the road and the line across it.
    const std::array<std::pair<Vec3, Vec3>, 4> kBars = {{
        {{-half, 0, 0}, {kArchBar, kArchHeight, kArchBar}},
        {{half, 0, 0}, {kArchBar, kArchHeight, kArchBar}},
        {{0, kArchHeight - kArchBar, 0}, {p.width + kArchBar, kArchBar, kArchBar}},
        {{0, 0, 0}, {p.width, 0.04f, 0.5f}},
    }};
    for (const auto& [at, size] : kBars) {
        GameObject& bar = make(b.e, "Bar", &arch, at);
        bar.transform().set_local_scale(size);
        draw(bar, "box_base", &glow);
    }
    // The bus's body (tagged "enter") passing through.
    box(arch, {p.width, kArchHeight, 3}, {0, kArchHeight / 2, 0}, true);

    // The tip draws under the level's own canvas, so its panels cover it.
    ui::Canvas& canvas = b.ui.canvas("Hint_Canvas", &arch);
    canvas.screen_match = ui::ScreenMatch::expand;  // as the level's own canvas
    canvas.min_unit_mm = kThumbUnitMm;
    canvas.sort_order = -1;
    GameObject& screen = canvas.game_object();
    // Left, right of the column of aids at hand: on a phone the right holds the gauges, the
    // minimap and the pedals.
    GameObject& card = b.ui.element("Hint_Panel", screen, from_anchor({-595, -80}, ui::kLeft),
                                    {440, 200}, ui::kLeft);
    auto& backdrop = card.add_component<ui::Image>();
    backdrop.color = {0.05f, 0.08f, 0.15f, 0.75f};
    backdrop.raycast_target = false;
    b.ui.text("Title", card, {0, 70}, {400, 50}, "Tip", 34).color = {0.4f, 1, 0.6f, 1};
    b.ui.text("Text", card, {0, 8}, {400, 80},
              "Drive through the green arch to set off on your route", 26);
    b.ui.text("Keys", card, {0, -68}, {400, 40}, "X, Z or C: remove the arch", 22);
    arch.add_component<csDestroyEffect>().compltPanel = &card;
    // While a boarding holds the bus the tip waits; once the bus is past the arch, through it or
    // round it, the tip has nothing left to say.
    auto& aside = arch.add_component<HeldHint>();
    aside.panel = &card;
    aside.in_hand = bus_in_hand(b);
    engine::Ref<Mode1Gameplay> g = &b.g;
    const Vec3 at = p.position, ahead = p.forward;
    aside.moot = [g, at, ahead] {
        return g && dot((*g).bus().transform().position() - at, ahead) > kPastTheArch;
    };
}

}  // namespace game::city
