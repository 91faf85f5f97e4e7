// The walking ground scene and its probe (see walking_ground.h).
#include "app/qa/walking_ground.h"

#include <string>

#include "app/scenes.h"
#include "engine/anim/anim_file.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "kit/path/path_follower.h"
#include "kit/path/waypoint_mover.h"

namespace app {

namespace {

// The door's clips as a content file would give them.
constexpr const char* kDoorClips = R"({
  "clips": [
    {"parameter": "open", "duration": 1, "blend_back": false,
     "channels": [{"property": "rotation", "object": "Panel", "to": [0, -90, 0]}]},
    {"parameter": "close", "duration": 1, "blend_back": false,
     "channels": [{"property": "rotation", "object": "Panel", "to": [0, 0, 0]}]}
  ]
})";

// Sets whichever walk flag the figure's animator has.
void start_walk_animation(engine::GameObject& walker) {
    if (auto* animator = walker.get_component<engine::Animator>()) {
        // walker_figure gives each animator one of these two flags, so the test keeps set_bool
        // away from a parameter the animator lacks. A figure of a new kind needs its flag added to
        // this list.
        for (const char* flag : {"ManWalk", "GirlWalk"})
            if (animator->has_parameter(flag)) animator->set_bool(flag, true);
    }
}

}  // namespace

// Writes both flags on each call and always as opposites, so the open and the close clip are never
// asked for together. The door object must have an Animator.
void WalkProbe::set_door(bool open) {
    auto& animator = *door->get_component<engine::Animator>();
    animator.set_bool("open", open);
    animator.set_bool("close", !open);
}

// A null walker is ignored silently, while one without a follower leaves a warning in the log. Any
// figure from walker_figure can be sent, Stray included, and all of them get the same WalkPath.
void WalkProbe::Walk(engine::GameObject* walker) {
    if (!walker) return;
    auto* follower = walker->get_component<kit::PathFollower>();
    if (!follower) {
        engine::log_warning("walking ground: " + walker->path() + " has no path follower");
        return;
    }
    // walker_figure leaves the follower disabled and without a path, so both this and set_path
    // below are needed to get the figure moving.
    follower->set_enabled(true);
    start_walk_animation(*walker);
    follower->set_path(walk_path->get_component<kit::Path>());
}

// Enabling is enough here, because the mover was given its route and speed when the scene was
// built.
void WalkProbe::LaunchBoat() {
    boat->get_component<kit::WaypointMover>()->set_enabled(true);
}

void WalkProbe::SetTimeScale(float scale) {
    engine().time().set_time_scale(scale);
}

void WalkProbe::trigger_enter(const engine::Contact& contact) {
    // The tag is the one walker_figure sets; anything else that enters is left alone and not
    // counted.
    if (!contact.other || contact.tag != "character") return;
    last_caught = contact.other;
    // Hidden and not destroyed, so last_caught can still be inspected afterwards.
    contact.other->set_active(false);
    ++caught;
}

void WalkProbe::late_update() {
    // Looked up by name in each frame. When the lookup finds nothing, walker_x and walker_z keep
    // the last values they had.
    if (engine::GameObject* walker = engine().find_path("Walker")) {
        walker_x = walker->transform().position().x;
        walker_z = walker->transform().position().z;
    }
    boat_x = boat->transform().position().x;
    boat_z = boat->transform().position().z;
    // The clips turn the child Panel and not the Door object, so the yaw comes from the child's
    // local rotation. It is 0 for a closed door, and the open clip turns it towards -90.
    door_yaw = door->transform().find("Panel")->local_rotation().euler_degrees().y;
}

REGISTER_CLASS(WalkProbe, "WalkProbe") {
    b.field("door", &WalkProbe::door)
        .field("walk_path", &WalkProbe::walk_path)
        .field("boat", &WalkProbe::boat)
        .field("last_caught", &WalkProbe::last_caught)
        .field("caught", &WalkProbe::caught)
        .field("walk_ends", &WalkProbe::walk_ends)
        .field("walker_x", &WalkProbe::walker_x)
        .field("walker_z", &WalkProbe::walker_z)
        .field("boat_x", &WalkProbe::boat_x)
        .field("boat_z", &WalkProbe::boat_z)
        .field("door_yaw", &WalkProbe::door_yaw);
    b.command("OpenDoor", &WalkProbe::OpenDoor)
        .command("CloseDoor", &WalkProbe::CloseDoor)
        .command("Walk", &WalkProbe::Walk)
        .command("LaunchBoat", &WalkProbe::LaunchBoat)
        .command("SetTimeScale", &WalkProbe::SetTimeScale);
}

namespace {

// Builds a figure that stands still until WalkProbe::Walk sends it off. walk_flag_name has to be
// one that start_walk_animation knows, or the figure would move without its walk flag set.
engine::GameObject& walker_figure(engine::Engine& e, const char* name, engine::Vec3 at,
                                  const char* walk_flag_name, kit::PathEnd at_end,
                                  WalkProbe& probe) {
    engine::GameObject& figure = e.create_object(name);
    figure.set_tag("character");
    figure.transform().set_position(at);
    figure.add_component<engine::Animator>().add_parameter(walk_flag_name);
    auto& follower = figure.add_component<kit::PathFollower>();
    follower.set_enabled(false);
    follower.at_end = at_end;
    engine::Ref<WalkProbe> listener = &probe;
    // The lambda holds a Ref and tests it at the call, so a notice that finds no probe is dropped.
    // All figures add to the same walk_ends.
    follower.add_end_listener([listener](kit::PathFollower&) {
        if (listener) ++listener->walk_ends;
    });
    return figure;
}

void build_walking_ground(engine::Engine& e) {
    engine::GameObject& door = e.create_object("Door");
    // The name Panel is also used by the channels in kDoorClips and by the lookup in late_update;
    // the three must agree.
    e.create_object("Panel", &door).transform().set_local_position({0.5f, 1, 0});
    auto& door_animator = door.add_component<engine::Animator>();
    // If the clip text does not parse, the scene is still built, with a door whose animator has
    // been given no clips.
    if (auto clips = engine::parse_animator_clips(kDoorClips, "walking ground door"))
        door_animator.set_clips(*clips);

    engine::GameObject& path = e.create_object("WalkPath");
    // The legs are 4, 3 and 4 units long, 11 in all. The markers are created in walking order,
    // which makes child(3) below the last one.
    const engine::Vec3 points[] = {{0, 0, 12}, {0, 0, 8}, {3, 0, 8}, {3, 0, 4}};
    for (int i = 0; i < 4; ++i)
        e.create_object("P" + std::to_string(i), &path).transform().set_position(points[i]);
    // The last marker faces the way walkers arrive, so a walker at the end stands on its pose.
    path.transform().child(3).set_rotation(engine::Quat::euler(0, 180, 0));
    path.add_component<kit::Path>();

    engine::GameObject& route = e.create_object("BoatRoute");
    // A square with sides of 10, so a full lap is 40 units. Unlike WalkPath, this path gets its
    // points directly and has no marker objects.
    route.add_component<kit::Path>().set_points({{20, 0, 0}, {30, 0, 0}, {30, 0, 10}, {20, 0, 10}});
    engine::GameObject& boat = e.create_object("Boat");
    boat.transform().set_position({20, 0, 0});
    auto& mover = boat.add_component<kit::WaypointMover>();
    mover.speed = 4.0f;
    mover.set_path(route.get_component<kit::Path>());
    // The boat waits at its first route point until LaunchBoat enables the mover.
    mover.set_enabled(false);

    engine::GameObject& catcher = e.create_object("Catcher");
    catcher.transform().set_position({3, 0, 2});
    // The probe sits on the catcher itself so that trigger_enter receives the catcher's contacts.
    // It must exist before the figures, whose end listeners refer to it, and needs door and boat
    // set before its first late_update, which uses both unchecked.
    auto& probe = catcher.add_component<WalkProbe>();
    probe.door = &door;
    probe.walk_path = &path;
    probe.boat = &boat;

    // Walker starts exactly on the path's first point, Girl two units beside it, and Stray away
    // from the path.
    walker_figure(e, "Walker", points[0], "ManWalk", kit::PathEnd::stay, probe);
    walker_figure(e, "Girl", {-2, 0, 12}, "GirlWalk", kit::PathEnd::hide, probe);
    walker_figure(e, "Stray", {6, 0, 0}, "ManWalk", kit::PathEnd::stay, probe);
}

}  // namespace

void register_walking_ground(engine::SceneCatalog& catalog) {
    catalog.add({"WalkingGround"}, -1, build_walking_ground);
}

namespace {
const SceneRegistration walking_ground_registration(register_walking_ground);
}  // namespace

}  // namespace app
