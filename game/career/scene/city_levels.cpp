// The ten level roots Levels[LevelNO], inactive until the controller shows one. Each holds its
// route's trigger volumes (tagged as the map lists them; "Warn" entries are solid cones at the
// road's edge), its start pose, its stops and drop-off point with their poses, parking effects
// and markers, and the walkers that board there. Which entry of each controller array a level's
// markers and walkers fill is the table below, the same as the career's boarding and completion
// tables use.
#include <array>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "game/career/scene/city_build.h"
#include "kit/path/path_follower.h"

namespace game::city {

namespace {

constexpr float kStartDistance = 15;  // the start pose, metres along the route
constexpr float kTriggerHeight = 4;
constexpr float kTriggerDepth = 3;
constexpr Vec3 kConeSize{0.5f, 0.8f, 0.5f};
constexpr float kConeInset = 0.6f;       // from the road's edge
constexpr Vec3 kShelter{9.0f, 0, 8.5f};  // bus-local, from a bus standing at the stop
// The rain level's boarding leaves the bus this far ahead of its stop.
constexpr float kAfterRainBoarding = 25;

// Minimum sizes of the per-level arrays the career indexes.
constexpr int kStartPoses = 10, kStops = 8, kDropOffs = 10, kEffects = 18, kMarkers = 11;
constexpr int kMen = 34, kGirls = 24, kAfterBoardingPoses = 2;

struct Walker {
    bool girl;
    int index;
};
constexpr Walker M(int i) {
    return {false, i};
}
constexpr Walker G(int i) {
    return {true, i};
}

// A boarding: at a pick-up trigger, or at the start pose when `trigger` is empty. Walkers in
// the order they set off.
struct Stop {
    std::string_view trigger;
    int pose;            // Pick_Posoition entry, -1 at the start
    int effect, marker;  // Parking_Effect and Park_Here entries, -1 none
    Walk walk;
    std::vector<Walker> walkers;
};

// The drop-off point, and the effects and markers that stand there.
struct DropOff {
    std::string_view trigger;
    int pose;  // Complete_Position entry
    std::vector<int> effects, markers;
};

struct LevelPlan {
    std::vector<Stop> stops;
    DropOff drop;
};

// By LevelNO.
const std::array<LevelPlan, kLevels> kPlans = {{
    {{{"PickCube1Mode1L1", 0, 0, 0, Walk::pick, {G(0), M(0), M(1), M(2), G(1), M(3)}}},
     {"CmpCubeL1", 0, {1}, {1}}},
    {{{"PickCube1Mode1L3", 2, 17, -1, Walk::pick_l3, {M(6), M(7), M(8), G(4), M(9)}}},
     {"CmpCubeL3", 2, {4}, {}}},
    {{{"PickCube1Mode1L4", 3, 5, 3, Walk::pick2, {G(5), G(6), M(10), M(11), G(7), M(12)}}},
     {"CmpCubeL4", 3, {6}, {}}},
    {{{"PickCube1Mode1L5", 4, 7, 4, Walk::pick, {G(8), G(9), M(13), M(14), G(10), M(15)}}},
     {"CmpCubeL5", 4, {8}, {}}},
    {{{"", -1, -1, -1, Walk::pick, {G(11), M(16), M(17), M(18)}}}, {"CmpCubeL6", 5, {9}, {}}},
    {{{"", -1, -1, -1, Walk::pick2, {M(19), M(20), M(21), G(12), M(22)}}},
     {"CmpCubeL7", 6, {10}, {}}},
    {{{"PickCube1Mode1L8", 5, 11, 5, Walk::pick2, {M(23), M(24), G(13)}},
      {"PickCube2Mode1L8", 6, 12, 6, Walk::pick2, {M(25), G(14), G(15)}}},
     {"CmpCubeL8", 7, {13}, {}}},
    {{{"", -1, -1, -1, Walk::pick, {M(26), G(16), M(27), G(17), M(28), G(18)}}},
     {"CmpCubeL9", 8, {14}, {7}}},
    {{{"PickCube1Mode1L10", 7, 15, 8, Walk::pick2, {G(19), G(20), M(29), M(30), G(21), M(31)}}},
     {"CmpCubeL10", 9, {16}, {9}}},
    {{{"PickCube1Mode1L2", 1, 2, 2, Walk::pick2, {G(22), M(32), G(23), M(33)}}},
     {"CmpCubeL2", 1, {3}, {10}}},
}};
// Walkers no boarding uses: they wait, hidden, so every entry exists.
constexpr std::array<Walker, 4> kSpares = {M(4), M(5), G(2), G(3)};

// One level being built.
struct LevelBuild {
    Build& b;
    int level_no;
    GameObject& root;
    const LevelLayout* layout;
    Route route;
};

float distance_of(const LevelBuild& l, std::string_view tag) {
    if (l.layout)
        for (const TriggerLayout& t : l.layout->triggers)
            if (t.tag == tag) return t.distance;
    if (l.layout)
        engine::log_warning("scene: level " + std::to_string(l.level_no) + " has no trigger " +
                            std::string(tag) + "; its markers stand at the start");
    return kStartDistance;
}

GameObject& pose_marker(LevelBuild& l, std::string name, const Pose& pose) {
    return make(l.b.e, std::move(name), &l.root, pose.position, pose.rotation);
}

// A volume spans the road. A barrier's reaches across the pavements beside it as well: a bus
// that goes by on the pavement opens it too, so its arm is not left down across the road the
// route goes on along.
float trigger_width(const LevelBuild& l, const TriggerLayout& t, const RoutePoint& p) {
    bool barrier = t.tag.starts_with("Barrier");
    float pavement = l.b.map.grid ? l.b.map.grid->block_margin : 0.0f;
    return barrier ? p.width + 2 * pavement : p.width;
}

void trigger(LevelBuild& l, const TriggerLayout& t) {
    RoutePoint p = l.route.at(t.distance);
    if (t.tag == "Warn") {
        Vec3 edge = p.position + right_of(p.forward) * (p.width / 2 - kConeInset);
        box_prop(l.b, "Warn", l.root, edge, kConeSize, l.b.palette.cone, {}, "traffic_cone")
            .set_tag("Warn");
        return;
    }
    GameObject& volume = make(l.b.e, t.tag, &l.root, p.position, facing(p.forward));
    volume.set_tag(t.tag);
    box(volume, {trigger_width(l, t, p), kTriggerHeight, kTriggerDepth}, {0, kTriggerHeight / 2, 0},
        true);
}

void parking(LevelBuild& l, const Pose& at, int effect, int marker) {
    Mode1Gameplay& g = l.b.g;
    if (effect >= 0) {
        GameObject& o = pose_marker(l, indexed("Parking_Effect", effect), at);
        // The glow breathes: its light rises and falls while it is shown.
        GameObject& glow = make(l.b.e, "Glow", &o);
        draw(glow, "parking_glow", l.b.palette.effect);
        engine::LoopChannel breathe;
        breathe.target = {engine::ClipProperty::scale, "Glow", ""};
        breathe.axis = {0, 1, 0};
        breathe.amplitude = 0.3f;
        breathe.period = 1.6f;
        o.add_component<engine::Animator>().set_clips({{}, {}, {{"Glow", {breathe}}}});
        g.Parking_Effect.at(std::size_t(effect)) = &o;
    }
    if (marker >= 0) {
        Pose sign{from_pose(at, {3.5f, 0, 7}), at.rotation};
        GameObject& o = pose_marker(l, indexed("Park_Here", marker), sign);
        draw(o, "park_here_sign", l.b.palette.marker);
        g.Park_Here.at(std::size_t(marker)) = &o;
    }
}

// The stop's shelter on the pavement, ahead of where the walkers queue and clear of the
// drop-off path, open toward the kerb; and its bay painted on the road where the bus stands.
void shelter(LevelBuild& l, const Pose& stop) {
    Pose at{from_pose(stop, kShelter), stop.rotation};
    draw(pose_marker(l, "Bus_Shelter", at), "bus_shelter", l.b.palette.scenery);
    draw(pose_marker(l, "Bus_Bay", stop), "bus_bay", l.b.palette.scenery);
}

// A boarding walker, named after and filling its entry: an animated figure with a path follower
// that waits (disabled) until it sets off.
GameObject& walker(Build& b, Walker w, GameObject& parent, Vec3 at, Quat rotation) {
    GameObject& o = make(b.e, indexed(w.girl ? "Girl_Characters" : "Man_Characters", w.index),
                         &parent, at, rotation);
    o.set_tag("character");
    o.add_component<engine::Animator>().set_clips({{w.girl ? "GirlWalk" : "ManWalk"}, {}, {}});
    o.add_component<kit::PathFollower>().set_enabled(false);
    figure_body(o);
    look::dress_figure(o, (w.girl ? 1 : 0) + 2 * (w.index % 2), b.palette.figure);
    (w.girl ? b.g.Girl_Characters : b.g.Man_Characters).at(std::size_t(w.index)) = &o;
    return o;
}

// The stop's walkers queue on the pavement beside it, facing the bus, in the order they set off.
void boarding_walkers(LevelBuild& l, const Stop& stop, const Pose& at) {
    Quat toward_bus = facing(-right_of(at.rotation * Vec3{0, 0, 1}));
    for (std::size_t k = 0; k < stop.walkers.size(); ++k)
        walker(l.b, stop.walkers[k], l.root, queue_spot(at, stop.walk, int(k)), toward_bus);
}

void stops(LevelBuild& l, const LevelPlan& plan) {
    Mode1Gameplay& g = l.b.g;
    Pose start = kerb_pose(l.route.at(kStartDistance));
    for (const Stop& stop : plan.stops) {
        bool at_start = stop.trigger.empty();
        Pose at = at_start ? start : kerb_pose(l.route.at(distance_of(l, stop.trigger)));
        if (!at_start)
            g.Pick_Posoition.at(std::size_t(stop.pose)) =
                &pose_marker(l, indexed("Pick_Posoition", stop.pose), at);
        parking(l, at, stop.effect, stop.marker);
        shelter(l, at);
        boarding_walkers(l, stop, at);
    }
    Pose drop = kerb_pose(l.route.at(distance_of(l, plan.drop.trigger)));
    g.Complete_Position.at(std::size_t(plan.drop.pose)) =
        &pose_marker(l, indexed("Complete_Position", plan.drop.pose), drop);
    for (int e : plan.drop.effects) parking(l, drop, e, -1);
    for (int m : plan.drop.markers) parking(l, drop, -1, m);
}

// Entry 1: where the rain level's boarding leaves the bus, a little ahead of its stop; entry 0
// (which nothing reads) the stop itself.
void after_boarding_poses(LevelBuild& l) {
    float stop = distance_of(l, kPlans[1].stops[0].trigger);
    for (int i = 0; i < kAfterBoardingPoses; ++i) {
        Pose at = kerb_pose(l.route.at(stop + (i == 1 ? kAfterRainBoarding : 0)));
        l.b.g.Playerget_Position.at(std::size_t(i)) =
            &pose_marker(l, indexed("Playerget_Position", i), at);
    }
}

void level(Build& b, int n) {
    const LevelLayout* layout = b.map.level(n);
    GameObject& root = make(b.e, indexed("Levels", n));
    root.set_active(false);
    b.g.Levels.at(std::size_t(n)) = &root;
    LevelBuild l{b, n, root, layout, Route(layout ? layout->route : std::vector<Vec3>{}, b.map)};
    if (layout)
        for (const TriggerLayout& t : layout->triggers) trigger(l, t);
    int start = Mode1Gameplay::label(n) - 1;
    b.g.PLayer_Level_Position.at(std::size_t(start)) = &pose_marker(
        l, indexed("PLayer_Level_Position", start), kerb_pose(l.route.at(kStartDistance)));
    stops(l, kPlans[std::size_t(n)]);
    if (n == 1) after_boarding_poses(l);
}

void spare_walkers(Build& b) {
    GameObject& root = make(b.e, "Spare_Characters");
    root.set_active(false);
    for (Walker w : kSpares) walker(b, w, root, {}, {});
}

}  // namespace

void build_levels(Build& b) {
    Mode1Gameplay& g = b.g;
    g.Levels.resize(kLevels);
    g.PLayer_Level_Position.resize(kStartPoses);
    g.Pick_Posoition.resize(kStops);
    g.Complete_Position.resize(kDropOffs);
    g.Parking_Effect.resize(kEffects);
    g.Park_Here.resize(kMarkers);
    g.Man_Characters.resize(kMen);
    g.Girl_Characters.resize(kGirls);
    g.Playerget_Position.resize(kAfterBoardingPoses);
    for (int n = 0; n < kLevels; ++n) level(b, n);
    spare_walkers(b);
}

}  // namespace game::city
