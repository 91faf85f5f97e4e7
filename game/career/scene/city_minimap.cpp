// The city level's minimap, distance to the next target and the map panel's marks (see
// city_minimap.h), and their building.
#include "game/career/scene/city_minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/image.h"
#include "game/career/scene/city_build.h"
#include "game/common/speed_gauge.h"

namespace game::city {

namespace ui = engine::ui;
using ui::Vec2;

// ---------------------------------------------------------------- the behaviour

namespace {

// Past the toll plaza by this much along the route, the bus has gone through it.
constexpr float kPastToll = 5;
// Nearer than this the target is where the bus stands.
constexpr float kHere = 15;

}  // namespace

const char* CityMinimap::name_of(Kind kind) {
    switch (kind) {
        case Kind::stop:
            return "Stop";
        case Kind::toll:
            return "Toll";
        case Kind::drop_off:
            return "Drop-off";
    }
    return "";
}

float CityMinimap::along_route(Vec3 p) const {
    float best = 0, best_gap = -1, walked = 0;
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        Vec3 a = route[i], d = route[i + 1] - route[i];
        d.y = 0;
        float length = d.length();
        float t =
            length > 0 ? std::clamp(engine::dot(p - a, d) / (length * length), 0.0f, 1.0f) : 0.0f;
        Vec3 nearest = a + d * t;
        float gap = std::hypot(p.x - nearest.x, p.z - nearest.z);
        if (best_gap < 0 || gap < best_gap) {
            best_gap = gap;
            best = walked + t * length;
        }
        walked += length;
    }
    return best;
}

const CityMinimap::Target* CityMinimap::next_target() const {
    for (const Target& t : targets)
        if (!t.reached) return &t;
    return targets.empty() ? nullptr : &targets.back();
}

Vec2 CityMinimap::on_picture(const View& view, Vec3 world) const {
    Vec2 size = view.picture->rect().size();
    if (size.x <= 0) size = view.picture->size_delta;
    float h = half_size > 0 ? half_size : 1;
    return {world.x / h * size.x / 2, world.z / h * size.y / 2};
}

void CityMinimap::update() {
    if (!bus) return;
    Vec3 at = bus->transform().position();
    float along = along_route(at);
    for (std::size_t i = 0; i + 1 < targets.size(); ++i) {
        Target& t = targets[i];
        if (!t.trigger) t.reached = true;  // its volume did its work and went
        if (t.kind == Kind::toll && along > t.distance + kPastToll) t.reached = true;
    }
    const Target* next = next_target();
    distance_to_next_ = next ? std::max(0.0f, next->distance - along) : 0;
    if (distanceText && next) {
        int metres = int(distance_to_next_ + 0.5f);
        distanceText->text =
            std::string(name_of(next->kind)) + " " +
            (distance_to_next_ < kHere ? std::string("here") : std::to_string(metres) + " m");
    }
    for (View& view : views) {
        if (!view.picture) continue;
        if (view.bus) view.bus->anchored_position = on_picture(view, at);
        for (std::size_t i = 0; i < view.targets.size() && i < targets.size(); ++i) {
            if (!view.targets[i]) continue;
            const Target& t = targets[i];
            bool shown = !t.reached && (view.every_target || &t == next);
            view.targets[i]->anchored_position = on_picture(view, t.position);
            view.targets[i]->game_object().set_active(shown);
        }
    }
}

REGISTER_CLASS(CityMinimap, "CityMinimap") {
    b.field("half_size", &CityMinimap::half_size)
        .field("bus", &CityMinimap::bus)
        .field("distanceText", &CityMinimap::distanceText);
}

// ---------------------------------------------------------------- building

namespace {

constexpr Vec2 kMinimapAt{810, 250}, kMinimapSize{260, 260};
constexpr Vec2 kDistanceAt{810, 92}, kDistanceSize{270, 44};
constexpr float kMinimapMark = 20, kPanelMark = 34;
constexpr engine::Color kBusColour{0.2f, 0.6f, 1, 1};
// Behind the minimap and the distance under it.
constexpr engine::Color kBackdrop{0.05f, 0.08f, 0.15f, 0.8f};

engine::Color colour_of(CityMinimap::Kind kind) {
    switch (kind) {
        case CityMinimap::Kind::stop:
            return {0.2f, 0.9f, 0.3f, 1};
        case CityMinimap::Kind::toll:
            return {1, 0.8f, 0.1f, 1};
        case CityMinimap::Kind::drop_off:
            return {0.95f, 0.25f, 0.2f, 1};
    }
    return {1, 1, 1, 1};
}

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The level's targets in driving order, each with its volume among the level root's children.
std::vector<CityMinimap::Target> targets_of(Build& b, const LevelLayout& layout) {
    std::vector<CityMinimap::Target> out;
    GameObject* root = std::size_t(b.level_no) < b.g.Levels.size()
                           ? b.g.Levels[std::size_t(b.level_no)].get()
                           : nullptr;
    if (!root || layout.route.size() < 2) return out;
    Route route(layout.route, b.map);
    std::vector<engine::Transform*> volumes = root->transform().children();
    for (const TriggerLayout& t : layout.triggers) {
        CityMinimap::Kind kind;
        if (starts_with(t.tag, "PickCube"))
            kind = CityMinimap::Kind::stop;
        else if (t.tag == "tollplaza")
            kind = CityMinimap::Kind::toll;
        else if (starts_with(t.tag, "CmpCube"))
            kind = CityMinimap::Kind::drop_off;
        else
            continue;
        // The first volume of that name not taken yet: levels with two stops have two.
        auto found = std::find_if(volumes.begin(), volumes.end(), [&](engine::Transform* v) {
            return v && v->game_object().name() == t.tag;
        });
        if (found == volumes.end()) continue;
        out.push_back({kind, t.distance, route.at(t.distance).position, &(*found)->game_object()});
        *found = nullptr;
    }
    return out;
}

ui::Image& disc(Build& b, std::string name, GameObject& parent, float size, engine::Color c) {
    return b.ui.image(std::move(name), parent, {0, 0}, {size, size}, kDialSprite, c);
}

// The marks of one view on `picture`; with captions on the map panel.
CityMinimap::View marks(Build& b, GameObject& picture, const CityMinimap& minimap, float size,
                        bool captions) {
    CityMinimap::View view;
    view.picture = picture.get_component<ui::RectTransform>();
    view.every_target = captions;
    for (std::size_t i = 0; i < minimap.targets.size(); ++i) {
        CityMinimap::Kind kind = minimap.targets[i].kind;
        ui::Image& mark = disc(b, indexed("Target", int(i)), picture, size, colour_of(kind));
        if (captions)
            b.ui.text("Name", mark.game_object(), {0, size}, {240, 44}, CityMinimap::name_of(kind),
                      32);
        view.targets.push_back(mark.game_object().get_component<ui::RectTransform>());
    }
    // The bus's mark last: it draws over the targets.
    ui::Image& bus = disc(b, "Bus", picture, size, kBusColour);
    if (captions) {
        b.ui.text("Name", bus.game_object(), {0, -size}, {280, 44}, "You are here", 32,
                  engine::Color{0.6f, 0.85f, 1, 1});
    }
    view.bus = bus.game_object().get_component<ui::RectTransform>();
    return view;
}

}  // namespace

void build_minimap(Build& b) {
    const LevelLayout* layout = b.map.level(b.level_no);
    GameObject* canvas = b.e.find_path("Canvas");
    GameObject* screen = b.g.Controlls ? b.g.Controlls.get() : canvas;
    if (!layout || !screen || !canvas) return;

    add_dial_texture(b.e);
    GameObject& holder = make(b.e, "Minimap_Controller", canvas);
    auto& minimap = holder.add_component<CityMinimap>();
    minimap.route = layout->route;
    minimap.targets = targets_of(b, *layout);
    minimap.half_size = b.map.ground ? b.map.ground->size / 2 : 700;
    if (std::size_t(b.bus_index) < b.g.Bus_Player.size())
        minimap.bus = b.g.Bus_Player[std::size_t(b.bus_index)];

    // On the driving screen's controls: it shows and hides with them.
    GameObject& frame = b.ui.image("Minimap", *screen, from_anchor(kMinimapAt, ui::kTopRight),
                                   kMinimapSize, "", kBackdrop, ui::kTopRight)
                            .game_object();
    GameObject& picture =
        b.ui.image("Picture", frame, {0, 0}, kMinimapSize - Vec2{12, 12}, "city_map").game_object();
    minimap.views.push_back(marks(b, picture, minimap, kMinimapMark, false));

    GameObject& distance =
        b.ui.image("Target_Distance", *screen, from_anchor(kDistanceAt, ui::kTopRight),
                   kDistanceSize, "", kBackdrop, ui::kTopRight)
            .game_object();
    minimap.distanceText = &b.ui.text("Text", distance, {0, 0}, kDistanceSize, "", 30);

    if (engine::Transform* panel = canvas->transform().find("Large_Map/Picture"))
        minimap.views.push_back(marks(b, panel->game_object(), minimap, kPanelMark, true));
}

}  // namespace game::city
