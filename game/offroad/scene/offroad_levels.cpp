// The ten level roots levels[LevelNO], inactive until the controller shows one. Each holds its
// route's volumes (tagged and, for the kinds a level has several of, numbered: "Checkpoint2"),
// the start pose start_pos[LevelNO], the stop and drop-off markers, the route guides (the whole
// route's arrows for the levels whose stops have none), the toll
// plaza's booths and the walkers that wait at its stops. Which marker, guide and walkers belong
// to which stop is the table below, the one the bus behaviour's trigger table and boarding
// sequences index.
#include <array>
#include <map>

#include "engine/core/log.h"
#include "engine/render/mesh_shapes.h"
#include "game/offroad/scene/offroad_build.h"

namespace game::offroad {

namespace {

constexpr int kParkingMarkers = 10, kGuides = 5, kWalkers = 42;
constexpr float kVolumeHeight = 5;
constexpr float kStopDepth = 6, kCheckpointDepth = 3, kTollDepth = 4;
constexpr float kArrowSpacing = 25;
constexpr float kQueueSpacing = 1.0f;
constexpr float kGuideBeforeSecondStop = 60;
constexpr float kGateShiftLimit = 30;  // metres a gate may move along the route to clear a turn

struct StopPlan {
    std::string_view tag;
    int parking;                    // parking_anim entry, -1: next_parking[0]
    int first_walker, last_walker;  // character entries waiting there; first -1: none
    int guide;                      // previouspath/nextpath entry, -1 none
};

const std::array<StopPlan, 11> kStops = {{
    {"animcubeL1", 0, 0, 3, 0},
    {"animcubeL2", 1, 4, 5, 1},
    {"animcube2L2", -1, 6, 7, 2},
    {"animcubeL3", 2, 8, 11, 3},
    {"animcubeL4", 3, 12, 15, -1},
    {"animcubeL5", 4, 16, 19, -1},
    {"animcubeL6", 5, 20, 23, -1},
    {"animcube2L6", 6, -1, -1, -1},
    {"animcubeL8", 7, 28, 29, -1},
    {"animcube2L8", 8, 30, 31, -1},
    {"animcube1L10", 9, 38, 41, 4},
}};

// The walkers of the levels that open at their stop, by LevelNO.
const std::map<int, std::pair<int, int>> kStartWalkers = {
    {6, {24, 27}}, {8, {32, 35}}, {9, {36, 37}}};

bool is_drop_off(std::string_view tag) {
    return tag.starts_with("complete");
}
const StopPlan* stop_plan(std::string_view tag) {
    for (const StopPlan& s : kStops)
        if (s.tag == tag) return &s;
    return nullptr;
}

struct LevelBuild {
    Build& b;
    int level_no;
    GameObject& root;
    Route route;
    std::map<std::string, int> counts;  // volumes of a tag so far
};

float road(const LevelBuild& l) {
    return l.b.ground.terrain().road_width;
}

GameObject& at_distance(LevelBuild& l, std::string name, float d, GameObject* parent = nullptr) {
    RoutePoint p = l.route.point(d);
    return make(l.b.e, std::move(name), parent ? parent : &l.root, p.position, facing(p.forward));
}

void set_entry(Player::Objects& array, int i, GameObject& o) {
    array.at(std::size_t(i)) = &o;
}

// A glowing bay on the road where the bus should stop, with a tall sign beside it.
GameObject& marker(LevelBuild& l, std::string name, float d, engine::Ref<engine::Material> m,
                   bool active) {
    GameObject& o = at_distance(l, std::move(name), d);
    draw(make(l.b.e, "Bay", &o), "offroad_marker", m);
    GameObject& sign = make(l.b.e, "Sign", &o, {road(l) / 2 + 1.5f, 3, 0});
    sign.transform().set_local_scale({0.4f, 6, 0.4f});
    draw(sign, "cube", m);
    o.set_active(active);
    return o;
}

// Arrows along the road from `from` to `to` metres.
GameObject& guide(LevelBuild& l, std::string name, float from, float to, bool active) {
    GameObject& o = make(l.b.e, std::move(name), &l.root);
    for (float d = from + kArrowSpacing / 2; d < to; d += kArrowSpacing)
        draw(at_distance(l, "Arrow", d, &o), "offroad_arrow", l.b.palette.arrow);
    o.set_active(active);
    return o;
}

// The distance nearest to `d` where a gate's posts stand off the road: a gate at a turn would
// put a post in the road the route turns into.
float clear_of_turns(const LevelBuild& l, float d) {
    const float out = road(l) / 2 + kGatePostOut, clear = road(l) / 2 + kGatePostWidth / 2;
    auto posts_clear = [&](float at) {
        RoutePoint p = l.route.point(at);
        for (float side : {-1.0f, 1.0f})
            if (polyline_distance(p.position + right_of(p.forward) * (side * out),
                                  l.route.points()) < clear)
                return false;
        return true;
    };
    for (float shift = 0; shift <= kGateShiftLimit; shift += 1)
        for (float at : {d - shift, d + shift})
            if (at >= 0 && at <= l.route.length() && posts_clear(at)) return at;
    return d;
}

GameObject& trigger_volume(LevelBuild& l, const VolumeLayout& v) {
    int n = ++l.counts[v.tag];
    bool numbered = v.tag == "Checkpoint" || v.tag == "Bridgecam" || v.tag == "tollplaza";
    const float d = v.tag == "Checkpoint" ? clear_of_turns(l, v.distance) : v.distance;
    GameObject& o = at_distance(l, numbered ? v.tag + std::to_string(n) : v.tag, d);
    o.set_tag(v.tag);
    float depth = v.length > 0            ? v.length
                  : v.tag == "Checkpoint" ? kCheckpointDepth
                  : v.tag == "tollplaza"  ? kTollDepth
                                          : kStopDepth;
    box(o, {road(l) + 4, kVolumeHeight, depth}, {0, kVolumeHeight / 2, 0}, true);
    return o;
}

// Child 0 the gate, children 1 and 2 the bursts shown as the bus passes.
void checkpoint(LevelBuild& l, GameObject& volume) {
    draw(make(l.b.e, "Gate", &volume), "offroad_gate", l.b.palette.gate);
    for (int k = 1; k <= 2; ++k) {
        float side = k == 1 ? -1.0f : 1.0f;
        GameObject& effect = make(l.b.e, "Effect" + std::to_string(k), &volume,
                                  {side * (road(l) / 2 + 0.5f), 5.5f, 0});
        draw(effect, "offroad_glow", l.b.palette.effect);
        effect.set_active(false);
    }
}

void toll_booths(LevelBuild& l, float d) {
    GameObject& plaza = at_distance(l, "Toll_Plaza", d);
    for (float side : {-1.0f, 1.0f})
        draw(make(l.b.e, "Booth", &plaza, {side * (road(l) / 2 + 2.5f), 0, 0}), "offroad_booth",
             l.b.palette.booth);
    GameObject& canopy = make(l.b.e, "Canopy", &plaza, {0, 5, 0});
    canopy.transform().set_local_scale({road(l) + 8, 0.4f, 5});
    draw(canopy, "cube", l.b.palette.booth);
}

// Walkers queue beside the road at the stop, facing it, in the order they set off.
void waiting_walkers(LevelBuild& l, float d, int first, int last) {
    RoutePoint p = l.route.point(d);
    Vec3 right = right_of(p.forward);
    Quat toward_road = facing(-right);
    for (int i = first; i <= last; ++i) {
        Vec3 at = p.position + right * (road(l) / 2 + 3 + 0.5f * float(i % 2)) -
                  p.forward * (kQueueSpacing * float(i - first));
        at.y = l.b.ground.height(at.x, at.z);
        GameObject& o = walker(l.b, indexed("character", i), l.root, at, toward_road, true);
        set_entry(l.b.player().character, i, o);
    }
}

void stop(LevelBuild& l, const VolumeLayout& v, const StopPlan& s, float previous) {
    Player& p = l.b.player();
    if (s.parking >= 0)
        set_entry(
            p.parking_anim, s.parking,
            marker(l, indexed("parking_anim", s.parking), v.distance, l.b.palette.marker, true));
    else
        set_entry(p.next_parking, 0,
                  marker(l, indexed("next_parking", 0), v.distance, l.b.palette.marker, false));
    if (s.first_walker >= 0) waiting_walkers(l, v.distance, s.first_walker, s.last_walker);
    if (s.guide < 0) return;
    // The guide to a second stop covers only its last stretch: the first stop's onward guide
    // leads there.
    float from = s.parking < 0 ? std::max(previous, v.distance - kGuideBeforeSecondStop) : previous;
    set_entry(p.previouspath, s.guide,
              guide(l, indexed("previouspath", s.guide), from, v.distance, true));
}

void level(Build& b, int n) {
    const LevelLayout* layout = b.map.level(n);
    GameObject& root = make(b.e, indexed("levels", n));
    root.set_active(false);
    b.g.levels.at(std::size_t(n)) = &root;
    LevelBuild l{b, n, root, Route(layout ? layout->route : std::vector<Vec3>{}), {}};
    b.g.start_pos.at(std::size_t(n)) = &at_distance(l, indexed("start_pos", n), kStartDistance);
    if (!layout) {
        engine::log_warning("scene: the off-road map has no level " + std::to_string(n));
        return;
    }
    if (auto it = kStartWalkers.find(n); it != kStartWalkers.end())
        waiting_walkers(l, kStartDistance, it->second.first, it->second.second);

    Player& p = b.player();
    float previous = kStartDistance;
    const StopPlan* pending_guide = nullptr;  // the stop whose onward guide runs to the next
    float pending_from = 0;
    auto close_guide = [&](float to) {
        if (!pending_guide) return;
        set_entry(p.nextpath, pending_guide->guide,
                  guide(l, indexed("nextpath", pending_guide->guide), pending_from, to, false));
        pending_guide = nullptr;
    };
    bool guided = false;  // a stop of the level has its own guides
    for (const VolumeLayout& v : layout->volumes) {
        GameObject& volume = trigger_volume(l, v);
        if (v.tag == "Checkpoint") checkpoint(l, volume);
        if (v.tag == "tollplaza") toll_booths(l, v.distance);
        if (is_drop_off(v.tag)) {
            close_guide(v.distance);
            // The first three levels' drop-offs appear once their passengers are aboard.
            set_entry(
                p.complete_anim, n,
                marker(l, indexed("complete_anim", n), v.distance, l.b.palette.finish, n > 2));
        }
        if (const StopPlan* s = stop_plan(v.tag)) {
            close_guide(v.distance);
            stop(l, v, *s, previous);
            previous = v.distance;
            guided = guided || s->guide >= 0;
            if (s->guide >= 0) {
                pending_guide = s;
                pending_from = v.distance;
            }
        }
    }
    close_guide(l.route.length());
    // A level whose stops have no guides of their own is guided along its whole route.
    if (!guided) guide(l, "route_guide", kStartDistance, l.route.length(), true);
}

}  // namespace

void build_levels(Build& b) {
    b.g.levels.resize(kLevels);
    b.g.start_pos.resize(kLevels);
    Player& p = b.player();
    p.parking_anim.resize(kParkingMarkers);
    p.complete_anim.resize(kLevels);
    p.next_parking.resize(1);
    p.nextpath.resize(kGuides);
    p.previouspath.resize(kGuides);
    p.character.resize(kWalkers);
    for (int n = 0; n < kLevels; ++n) level(b, n);
}

}  // namespace game::offroad
