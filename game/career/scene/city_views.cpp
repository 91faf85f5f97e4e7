// The views and single props of the city scene: the driving camera rig with its rain effect,
// the level-1 intro figures, the five opening timelines (each a camera flying round its level's
// start pose, as long as its opening waits), the rain level's stop camera, the level-2 traffic
// cutscene and its stop blocks, the props the controller shows around the bus, and the two
// markers that follow the bus.
#include <array>

#include "engine/anim/animator.h"
#include "engine/anim/timeline.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/career/scene/city_build.h"
#include "game/world/texture_offset.h"
#include "kit/vehicle/chase_camera.h"

namespace game::city {

namespace {

constexpr float kCutsceneDepth = 3;  // timelines and cutscene cameras draw over the others
constexpr Vec3 kTrafficStopCube{1.5f, 1.2f, 1.5f};

GameObject& camera(Build& b, std::string name, GameObject* parent, Vec3 at, Quat rotation,
                   float depth) {
    GameObject& o = make(b.e, std::move(name), parent, at, rotation);
    o.add_component<engine::Camera>().depth = depth;
    return o;
}

const engine::Transform& pose_of(const Mode1Gameplay::Objects& poses, int index) {
    return poses.at(std::size_t(index))->transform();
}

Pose pose(const engine::Transform& t) {
    return {t.position(), t.rotation()};
}

void driving_rig(Build& b) {
    GameObject& rig = kit::build_chase_rig(b.e, "Rcc_Cam");
    GameObject& eye = rig.transform().child(0).child(0).game_object();
    eye.add_component<engine::Camera>().depth = 0;
    GameObject& rain = make(b.e, "Rain_Effect", &eye, {0, 0, 2});
    // No lamp visibly lights the thin streaks: they skip the lamps' light loop.
    draw(rain, "rain_sheet", b.palette.rain).local_lights = false;
    // The streaks fall: their texture slides down the sheet while the rain is shown.
    auto& fall = rain.add_component<texture_offset>();
    fall.ThisMat = b.palette.rain;
    fall.x = true;
    fall.speed = -1.3f;
    rain.set_active(false);
    b.g.Rcc_Cam = &rig;
}

// The level-1 intro's figures, beside the bus's door at the level's start.
void intro_figures(Build& b) {
    Pose start = pose(pose_of(b.g.PLayer_Level_Position, Mode1Gameplay::label(0) - 1));
    GameObject& level = *b.g.Levels.at(0);
    Quat toward_bus = start.rotation * Quat::euler(0, -90, 0);
    GameObject& watcher =
        make(b.e, "Start_Person", &level, from_pose(start, {4.5f, 0, 7}), toward_bus);
    look::dress_figure(watcher, 2, b.palette.figure);
    watcher.add_component<engine::Animator>().set_clips({{"watch"}, {}, {}});
    b.g.Start_Person = &watcher;
    GameObject& second =
        make(b.e, "Start_Person1", &level, from_pose(start, {4.5f, 0, 9}), toward_bus);
    look::dress_figure(second, 3, b.palette.figure);
    second.set_active(false);
    b.g.Start_Person1 = &second;
}

// A camera flying from high behind the start pose, round its side, to the front of the bus.
engine::Ref<GameObject> timeline(Build& b, const char* name, int level_no, float seconds) {
    Pose start = pose(pose_of(b.g.PLayer_Level_Position, Mode1Gameplay::label(level_no) - 1));
    GameObject& root = make(b.e, name, nullptr, start.position, start.rotation);
    camera(b, "Camera", &root, {0, 12, -30}, Quat::euler(15, 0, 0), kCutsceneDepth);
    engine::TimelineTrack track;
    track.object = "Camera";
    track.keys = {{0, {0, 12, -30}, Quat::euler(15, 0, 0)},
                  {seconds / 2, {14, 5, 0}, Quat::euler(10, -90, 0)},
                  {seconds, {3, 3, 16}, Quat::euler(5, -170, 0)}};
    root.add_component<engine::Timeline>().set_tracks({track});
    root.set_active(false);
    return &root;
}

void timelines(Build& b) {
    Mode1Gameplay& g = b.g;
    g.TimeLineL1 = timeline(b, "TimeLineL1", 0, 25);
    g.TimeLineL3 = timeline(b, "TimeLineL3", 1, 10);
    g.TimeLineL5 = timeline(b, "TimeLineL5", 3, 12);
    g.TimeLineL8 = timeline(b, "TimeLineL8", 6, 20);
    g.TimeLineL9 = timeline(b, "TimeLineL9", 7, 10);
    // The first level's intro plays from the scene's start; the others start when told.
    g.TimeLineL1->set_active(b.level_no == 0);
}

// The rain level: a camera on the stop, and the traffic cutscene where its route joins the
// ring: the stop blocks close the street that meets the ring there.
void rain_level(Build& b) {
    Pose stop = pose(pose_of(b.g.Pick_Posoition, 2));
    GameObject& pick = camera(b, "L3Pick_Cam", nullptr, from_pose(stop, {10, 4, 14}),
                              stop.rotation * Quat::euler(10, -145, 0), kCutsceneDepth);
    pick.set_active(false);
    b.g.L3Pick_Cam = &pick;

    const LevelLayout* layout = b.map.level(1);
    float at = 0;
    if (layout)
        for (const TriggerLayout& t : layout->triggers)
            if (t.tag == "CutSceneCubeL3") at = t.distance;
    RoutePoint p = Route(layout ? layout->route : std::vector<Vec3>{}, b.map).at(at);
    Vec3 inward = -right_of(p.forward);  // the ring's inner side, where the street meets it
    GameObject& cutscene = make(b.e, "CutsceneL3", nullptr, p.position, facing(p.forward));
    GameObject& cam = camera(b, "CutsceneL3_Cam", &cutscene, {-20, 6, 25}, Quat::euler(12, 140, 0),
                             kCutsceneDepth);
    cam.set_active(false);
    cutscene.set_active(false);
    b.g.CutsceneL3 = &cutscene;
    b.g.CutsceneL3_Cam = &cam;

    float street = street_width(b.map);
    Vec3 across = p.position + inward * (p.width / 2 + 4);
    GameObject& cubes = make(b.e, "Trafficstop_Cubes", nullptr, across, facing(inward));
    for (int k = -1; k <= 1; ++k)
        box_prop(b, "Stop_Cube", cubes, {float(k) * street / 3, 0, 0}, kTrafficStopCube,
                 b.palette.barrier);
    cubes.set_active(false);
    b.g.Trafficstop_Cubes = &cubes;
}

// Street furniture on the pavement at the start of the level, behind where walkers queue,
// shown by the controller.
void bus_environment(Build& b) {
    int start = Mode1Gameplay::label(b.level_no) - 1;
    Pose at = start >= 0 ? pose(pose_of(b.g.PLayer_Level_Position, start)) : Pose{};
    GameObject& env = make(b.e, "Bus_ENV", nullptr, at.position, at.rotation);
    const std::array<Vec3, 3> kProps = {{{8.5f, 0, -6}, {8.5f, 0, 14}, {9.5f, 0, 4}}};
    for (Vec3 p : kProps)
        box_prop(b, "Stop_Furniture", env, p, {0.6f, 2.5f, 0.6f}, b.palette.scenery, {},
                 "info_pillar");
    env.set_active(false);
    b.g.Bus_ENV = &env;
}

void followers(Build& b) {
    b.g.player_transform = &make(b.e, "player_transform");
    GameObject& marker = make(b.e, "PLayer_Position");
    marker.add_component<engine::Rigidbody>().set_kinematic(true);
    b.g.PLayer_Position = &marker;
}

}  // namespace

void build_views(Build& b) {
    driving_rig(b);
    intro_figures(b);
    timelines(b);
    rain_level(b);
    bus_environment(b);
    followers(b);
}

}  // namespace game::city
