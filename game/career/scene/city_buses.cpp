// The four buses Bus_Player[0..3], inactive until the controller shows the selected one. Each is
// the vehicle kit's city bus with the tag "Player", the career's Mode1Player, and as children,
// in bus-local metres (x right, z forward, the door on the right near the front): the boarding
// camera, the door, the level-1 view, the driver, the seated passengers, the 37 alighting
// walkers at the door step, the coin burst, wipers, fan, lamps, the walker-catching volumes and
// the walking paths. The drop-off paths end in a catching volume of the bus itself, on the
// pavement beside the door, so every drop-off point needs no volume of its own.
#include <array>
#include <tuple>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_burst.h"
#include "game/career/DropCharacterDestroy.h"
#include "game/career/Mode1Player.h"
#include "game/career/characterdestroyMode1.h"
#include "game/career/scene/city_build.h"
#include "game/common/bus_look.h"
#include "game/core/bus_handling.h"
#include "game/world/characterdestroyFirstMode.h"
#include "kit/path/path.h"
#include "kit/path/path_follower.h"
#include "kit/vehicle/city_bus.h"
#include "kit/vehicle/vehicle_controller.h"
#include "kit/vehicle/wheel_visuals.h"

namespace game::city {

namespace {

using BV = engine::BlendChannel;

// The figures a boarding can seat: a skip shows its range of the first six (from 0), the door's
// catcher one per walker from figure 1 on, so a full stop of six walkers fills 1 to 6.
constexpr int kSeats = 7;
constexpr int kRiders = 37;
constexpr float kCameraSwing = 1.5f;  // seconds between the side and the rear view
// The boarding camera's rear view (its rest) and side view of the door.
constexpr Vec3 kRearView{0, 4.5f, -14}, kRearLook{12, 0, 0};
constexpr Vec3 kSideView{7.5f, 2.4f, 10}, kSideLook{8, -132, 0};
// The catching volumes: at the door step, and on the pavement where the drop-off paths end. They
// hang from 0.3 m to 2 m: clear of the ground, whose mesh a touching volume would be tested
// against triangle by triangle every physics step, and still across a walker's whole body.
constexpr Vec3 kDoorCatcher{2.3f, 1.15f, 4.5f}, kDoorCatcherSize{1.6f, 1.7f, 2};
constexpr Vec3 kDropCatcher{9.5f, 1.15f, 2.5f}, kDropCatcherSize{2.4f, 1.7f, 6};

GameObject& camera(Build& b, std::string name, GameObject& parent, Vec3 at, Vec3 look,
                   float depth) {
    GameObject& o = make(b.e, std::move(name), &parent, at, Quat::euler(look));
    o.add_component<engine::Camera>().depth = depth;
    return o;
}

// A clip that blends its object to a camera pose when `parameter` turns true.
engine::BoolClip view_clip(const char* parameter, Vec3 at, Vec3 look) {
    return {parameter, kCameraSwing, false, {BV::position("", at), BV::rotation("", look)}};
}

void views(Build& b, GameObject& bus) {
    GameObject& cam = camera(b, "Player_Cam", bus, kRearView, kRearLook, 2);
    cam.add_component<engine::Animator>().set_clips(
        {{},
         {view_clip("forward", kSideView, kSideLook), view_clip("back", kRearView, kRearLook)},
         {}});
    cam.set_active(false);
    b.g.Player_Cam.push_back(&cam);
    // The level-1 drive's marker: shown when the drive begins, hidden at the first stop. The
    // drive itself is seen through the driving rig, in the view the player chose (a camera of
    // its own in the bus's nose would hide that choice until the first stop).
    GameObject& level1 = make(b.e, "Cam1L1", &bus);
    level1.set_active(false);
    b.g.Cam1L1.push_back(&level1);
}

// The look's door slides its leaf out and forward on "open", back on "close".
void door(Build& b, const look::BusLookParts& parts) {
    GameObject& d = *parts.door;
    d.add_component<engine::Animator>().set_clips(
        {{},
         {{"open", look::kDoorSwing, false, {BV::position("Panel", look::kDoorLeafOpen)}},
          {"close", look::kDoorSwing, false, {BV::position("Panel", look::kDoorLeafShut)}}},
         {}});
    b.g.Bus_Door.push_back(&d);
}

GameObject& seated_figure(Build& b, std::string name, GameObject& parent, int seat) {
    Vec3 at{seat % 2 == 0 ? -0.7f : 0.7f, 0.9f, 3.0f - 1.1f * float(seat / 2)};
    GameObject& o = make(b.e, std::move(name), &parent, at);
    draw(o, "figure_seated", b.palette.figure);
    return o;
}

// The group of seated passengers: two always aboard, and the seven the boardings fill.
void seated(Build& b, GameObject& bus, int i) {
    GameObject& group = make(b.e, "Filled_Characters", &bus);
    b.g.Filled_Characters.push_back(&group);
    seated_figure(b, "Seated", group, kSeats);
    seated_figure(b, "Seated", group, kSeats + 1);
    const std::array<Mode1Gameplay::Objects Mode1Gameplay::*, kBuses> kSeatFields = {
        &Mode1Gameplay::Filled_Character_Bus1, &Mode1Gameplay::Filled_Character_Bus2,
        &Mode1Gameplay::Filled_Character_Bus3, &Mode1Gameplay::Filled_Character_Bus4};
    std::string field = "Filled_Character_Bus" + std::to_string(i + 1);
    std::vector<engine::Ref<GameObject>> seats;
    for (int k = 0; k < kSeats; ++k) {
        GameObject& o = seated_figure(b, indexed(field, k), group, k);
        o.set_active(false);
        seats.push_back(&o);
    }
    b.g.*kSeatFields[std::size_t(i)] = seats;
}

// The alighting walkers wait, hidden, on the door step (outside the body: they are solid).
void riders(Build& b, GameObject& bus) {
    GameObject& group = make(b.e, "dropChars", &bus);
    DropChar record;
    for (int k = 0; k < kRiders; ++k) {
        GameObject& o =
            make(b.e, indexed("Drop_Characters", k), &group, kDoorStep, Quat::euler(0, 90, 0));
        o.set_tag("character2");
        engine::AnimatorClips clips;
        clips.parameters = {"walk"};
        o.add_component<engine::Animator>().set_clips(clips);
        o.add_component<kit::PathFollower>().set_enabled(false);
        figure_body(o);
        look::dress_figure(o, k, b.palette.figure);
        o.set_active(false);
        record.Drop_Characters.push_back(&o);
    }
    b.g.dropChars.push_back(std::move(record));
}

// A part that moves for as long as its animator is enabled (switched on by the controller):
// `channel` drives the child `moving` about its `rest` pose.
GameObject& looping(Build& b, GameObject& bus, const char* name, Vec3 at, const char* moving,
                    const char* mesh, engine::Ref<engine::Material> material,
                    engine::LoopChannel channel, Quat rest = {}) {
    GameObject& part = make(b.e, name, &bus, at);
    draw(make(b.e, moving, &part, {}, rest), mesh, material);
    channel.target = {engine::ClipProperty::rotation, moving, ""};
    auto& animator = part.add_component<engine::Animator>();
    animator.set_clips({{}, {}, {{name, {channel}}}});
    animator.set_enabled(false);
    return part;
}

void fittings(Build& b, GameObject& bus, const look::BusLookParts& parts) {
    GameObject& driver = make(b.e, "Bus_Driver", &bus, {-0.7f, 0.9f, 5.0f});
    draw(driver, "figure_seated", b.palette.figure);
    b.g.Bus_Driver.push_back(&driver);
    auto& coins = make(b.e, "Coins", &bus, {0, 3.5f, 0}).add_component<engine::ParticleBurst>();
    coins.count = 20;
    b.g.Coins.push_back(&coins);

    engine::LoopChannel wipe;  // to and fro across the windscreen
    wipe.motion = engine::LoopMotion::oscillate;
    wipe.axis = {0, 0, 1};
    wipe.amplitude = 40;
    wipe.period = 1.2f;
    b.g.viper.push_back(&looping(b, bus, "viper", look::kWiperPivot, "Blade", "wiper_blade",
                                 parts.trim, wipe, look::kWiperRest));
    engine::LoopChannel spin;  // round and round under the roof
    spin.motion = engine::LoopMotion::spin;
    spin.axis = {0, 1, 0};
    spin.degrees_per_second = 540;
    b.g.Fan.push_back(
        &looping(b, bus, "Fan", {0, 2.8f, 4.0f}, "Blades", "fan_blades", parts.trim, spin));
}

// A lamp group (inactive until switched on): lights at the given corners.
GameObject& lamps(Build& b, GameObject& bus, const char* name, std::vector<Vec3> at,
                  engine::LightType type, engine::Color color,
                  engine::Ref<engine::Material> material) {
    GameObject& group = make(b.e, name, &bus);
    for (Vec3 p : at) {
        GameObject& lamp = make(b.e, "Lamp", &group, p);
        look::fit_bus_lamp(lamp, type, color);
        draw(lamp, "lamp", material);
    }
    group.set_active(false);
    return group;
}

void lights(Build& b, GameObject& bus) {
    const engine::Color white{1, 0.97f, 0.85f, 1}, amber{1, 0.6f, 0.05f, 1};
    const Vec3 front_left{-1.1f, 1.0f, 6.05f}, front_right{1.1f, 1.0f, 6.05f};
    const Vec3 rear_left{-1.1f, 1.0f, -6.05f}, rear_right{1.1f, 1.0f, -6.05f};
    using engine::LightType;
    const auto &lamp = b.palette.lamp, &indicator = b.palette.indicator;
    b.g.Headlights.push_back(
        &lamps(b, bus, "Headlights", {front_left, front_right}, LightType::spot, white, lamp));
    b.g.Indicator.push_back(&lamps(b, bus, "Indicator",
                                   {front_left, front_right, rear_left, rear_right},
                                   LightType::point, amber, indicator));
    b.g.LeftIndicator.push_back(&lamps(b, bus, "LeftIndicator", {front_left, rear_left},
                                       LightType::point, amber, indicator));
    b.g.RightIndicator.push_back(&lamps(b, bus, "RightIndicator", {front_right, rear_right},
                                        LightType::point, amber, indicator));
}

// At the door: the career's catcher hides each boarding walker, and beside it each one takes a
// seat of the selected bus.
void catchers(Build& b, GameObject& bus) {
    GameObject& door = make(b.e, "Door_Catcher", &bus, kDoorCatcher);
    box(door, kDoorCatcherSize, {}, true);
    door.add_component<characterdestroyMode1>().character_stopL6 =
        &bus.transform().find("Filled_Characters")->game_object();
    door.add_component<characterdestroyFirstMode>().Game = &b.g;
    GameObject& drop = make(b.e, "Drop_Catcher", &bus, kDropCatcher);
    box(drop, kDropCatcherSize, {}, true);
    drop.add_component<DropCharacterDestroy>();
}

void paths(Build& b, GameObject& bus) {
    using Field = std::vector<engine::Ref<kit::Path>> Mode1Gameplay::*;
    const std::array<std::tuple<const char*, Field, Walk>, 5> kPaths = {{
        {"Pick_Waypoint", &Mode1Gameplay::Pick_Waypoint, Walk::pick},
        {"Pickwaypoint2", &Mode1Gameplay::Pickwaypoint2, Walk::pick2},
        {"Pick_WaypointL3", &Mode1Gameplay::Pick_WaypointL3, Walk::pick_l3},
        {"Drop_Waypoint", &Mode1Gameplay::Drop_Waypoint, Walk::drop},
        {"Drop_Waypoint1", &Mode1Gameplay::Drop_Waypoint1, Walk::drop1},
    }};
    for (const auto& [name, field, walk] : kPaths) {
        auto& path = make(b.e, name, &bus).add_component<kit::Path>();
        path.set_points(walk_points(walk));
        (b.g.*field).push_back(&path);
    }
}

// The bus and what drives it: on-screen controls beside the keyboard and gamepad, free to
// drive, on the start pose of the level the scene starts.
GameObject& chassis(Build& b, int i) {
    GameObject& bus = kit::build_city_bus(b.e, indexed("Bus_Player", i));
    bus.set_tag("Player");
    // The part of the bus that enters volumes, as the props that ask for "enter" know it.
    bus.transform().find("Body")->game_object().set_tag("enter");
    bus.set_active(false);
    bus.get_component<engine::Rigidbody>()->set_drag(bus::kCareerDriveDrag);
    auto input = std::make_shared<kit::MixedInput>();
    input->add(std::make_shared<kit::KeyboardGamepadInput>(b.e.system<engine::Input>()));
    input->add(b.touch);
    bus.get_component<kit::VehicleController>()->set_input(input);
    int start = Mode1Gameplay::label(b.level_no) - 1;
    if (start >= 0) {
        const engine::Transform& pose =
            b.g.PLayer_Level_Position.at(std::size_t(start))->transform();
        bus.transform().set_pose(pose.position(), pose.rotation());
    }
    auto& player = bus.add_component<Mode1Player>();
    player.gameplay = &b.g;
    player.transitionDuration = 2;
    b.g.Bus_Player.push_back(&bus);
    b.g.player.push_back(&player);
    return bus;
}

void one_bus(Build& b, int i) {
    GameObject& bus = chassis(b, i);
    look::BusLookParts parts = look::dress_bus(b.e, bus, i);
    auto& wheels = bus.add_component<kit::WheelVisuals>();
    for (GameObject* wheel : parts.wheels) wheels.wheels.push_back(wheel);
    views(b, bus);
    door(b, parts);
    fittings(b, bus, parts);
    seated(b, bus, i);
    riders(b, bus);
    lights(b, bus);
    catchers(b, bus);
    paths(b, bus);
}

}  // namespace

void build_buses(Build& b) {
    for (int i = 0; i < kBuses; ++i) one_bus(b, i);
}

}  // namespace game::city
