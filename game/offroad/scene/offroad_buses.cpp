// The four buses bus[0..3], inactive until the controller shows the selected one. Each is the
// vehicle kit's city bus, its engine running from the start, with the tag "Player", the off-road
// Player, and as children, in bus-local metres (x right, z forward, the door on the right near
// the front): the bus's own look (look::dress_bus) whose paint is its livery material Bus[k],
// with the two flashing roof strips and the dust its rear wheels raise, the
// boarding camera on its mount, the door, headlights, hazard lamps, wiper, the two seated groups,
// the four passengers who alight at the drop-off, and the walking paths. The two passengers who
// alight mid-route (bus_character2..5) ride in the bus the player drives.
#include <algorithm>
#include <array>
#include <tuple>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/texture.h"
#include "game/common/bus_look.h"
#include "game/core/bus_handling.h"
#include "game/offroad/scene/offroad_build.h"
#include "kit/path/path.h"
#include "kit/path/path_follower.h"
#include "kit/vehicle/city_bus.h"
#include "kit/vehicle/dust_trail.h"
#include "kit/vehicle/vehicle_controller.h"
#include "kit/vehicle/wheel_visuals.h"

namespace game::offroad {

namespace {

using engine::Color;
using BV = engine::BlendChannel;
namespace shapes = engine::shapes;

constexpr float kCameraSwing = 1.5f;
constexpr int kDustPuffs = 8;
// Where a seated passenger's seat is, above the bus's origin.
constexpr float kSeatHeight = 0.9f;
// The boarding camera's rest behind the bus and its view of the door.
constexpr Vec3 kRearView{0, 5, -16}, kRearLook{14, 0, 0};
constexpr Vec3 kSideView{8, 2.6f, 11}, kSideLook{8, -135, 0};
constexpr Vec3 kDoorStep{1.9f, 0, 4.5f};

// Bus-local walks: boarding from the roadside into the door, from behind the door, and out.
const std::vector<Vec3> kBoardingWalk = {{6.5f, 0, 4.5f}, {3.6f, 0, 4.5f}, kDoorStep};
const std::vector<Vec3> kBoardingWalk2 = {{6.5f, 0, 0.5f}, {3.6f, 0, 3.4f}, kDoorStep};
const std::vector<Vec3> kAlightingWalk = {kDoorStep, {3.8f, 0, 4.5f}, {8, 0, 6.5f}};
const std::vector<Vec3> kMidRouteWalk = {kDoorStep, {4, 0, 3}, {9, 0, -1}};

// The three stripes of each flag, painted as a band along the lower flank of each bus's own
// livery.
struct Flag {
    const char* name;
    Gameplay::Textures Gameplay::*field;
    std::array<Color, 3> stripes;
};
constexpr Color kRed{0.85f, 0.1f, 0.12f, 1}, kWhite{1, 1, 1, 1}, kGreen{0.05f, 0.5f, 0.2f, 1};
constexpr Color kBlue{0.1f, 0.2f, 0.6f, 1}, kYellow{1, 0.85f, 0.1f, 1};
constexpr Color kSaffron{1, 0.6f, 0.2f, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};
const std::array<Flag, 10> kFlags = {{
    {"Turkey", &Gameplay::Turkey_texture, {kRed, kWhite, kRed}},
    {"Pak", &Gameplay::pak_texture, {kGreen, kWhite, kGreen}},
    {"Indonasia", &Gameplay::Indonasia_texture, {kRed, kRed, kWhite}},
    {"India", &Gameplay::India_texture, {kSaffron, kWhite, kGreen}},
    {"Colombia", &Gameplay::Colombia_texture, {kYellow, kBlue, kRed}},
    {"Philp", &Gameplay::Philpine_texture, {kBlue, kYellow, kRed}},
    {"Maxico", &Gameplay::Mexico_texture, {kGreen, kWhite, kRed}},
    {"US", &Gameplay::USA_texture, {kBlue, kWhite, kRed}},
    {"Brazil", &Gameplay::Brazil_texture, {kGreen, kYellow, kBlue}},
    {"None", &Gameplay::Default_texture, {kGrey, kWhite, kGrey}},
}};

// The livery's texture runs from the rear (u 0) to the front (u 1) and from the roof line (v 0)
// to the skirt (v 1); the band fills the flank below the windows, clear of both ends.
constexpr float kBandTop = 0.7f, kBandBottom = 0.88f, kBandRear = 0.08f, kBandFront = 0.92f;

std::shared_ptr<engine::TextureData> flag_livery(const engine::TextureData& base,
                                                 const std::array<Color, 3>& stripes) {
    auto t = std::make_shared<engine::TextureData>(base);
    for (int y = 0; y < t->height; ++y) {
        float v = (float(y) + 0.5f) / float(t->height);
        if (v < kBandTop || v >= kBandBottom) continue;
        auto stripe = std::size_t(std::min(2.0f, 3 * (v - kBandTop) / (kBandBottom - kBandTop)));
        for (int x = 0; x < t->width; ++x) {
            float u = (float(x) + 0.5f) / float(t->width);
            if (u > kBandRear && u < kBandFront) t->set(x, y, stripes[stripe]);
        }
    }
    return t;
}

void liveries(Build& b) {
    look::add_bus_looks(b.e);
    auto& textures = b.e.system<engine::TextureLibrary>();
    for (const Flag& f : kFlags) {
        Gameplay::Textures& names = b.g.*f.field;
        for (int k = 0; k < kBuses; ++k) {
            std::string name = "offroad_livery_" + std::string(f.name) + "_" + std::to_string(k);
            const engine::TextureData* base = textures.find("bus_livery_" + std::to_string(k));
            textures.add(name, base ? flag_livery(*base, f.stripes)
                                    : std::make_shared<engine::TextureData>(64, 16, f.stripes[0]));
            names.push_back(name);
        }
    }
}

engine::BoolClip view_clip(const char* parameter, Vec3 at, Vec3 look) {
    return {parameter, kCameraSwing, false, {BV::position("", at), BV::rotation("", look)}};
}

void boarding_camera(Build& b, GameObject& bus, Player& p) {
    GameObject& mount = make(b.e, "playercam", &bus, kRearView, Quat::euler(kRearLook));
    mount.add_component<engine::Animator>().set_clips(
        {{},
         {view_clip("forward", kSideView, kSideLook), view_clip("back", kRearView, kRearLook)},
         {}});
    GameObject& eye = make(b.e, "cam", &mount);
    eye.add_component<engine::Camera>().depth = 2;
    eye.set_active(false);
    p.playercam.push_back(&mount);
    p.cam.push_back(&eye);
}

void door(const look::BusLookParts& parts, Player& p) {
    GameObject& d = *parts.door;
    d.set_name("driver_door");
    auto& animator = d.add_component<engine::Animator>();
    animator.set_clips(
        {{},
         {{"open", look::kDoorSwing, false, {BV::position("Panel", look::kDoorLeafOpen)}},
          {"close", look::kDoorSwing, false, {BV::position("Panel", look::kDoorLeafShut)}}},
         {}});
    p.driver_door.push_back(&animator);
}

GameObject& lamps(Build& b, GameObject& bus, const char* name, std::vector<Vec3> at,
                  engine::LightType type, Color color) {
    GameObject& group = make(b.e, name, &bus);
    for (Vec3 v : at) {
        GameObject& lamp = make(b.e, "Lamp", &group, v);
        look::fit_bus_lamp(lamp, type, color);
        lamp.transform().set_local_scale({0.3f, 0.3f, 0.1f});
        draw(lamp, "cube", b.palette.lamp);
    }
    group.set_active(false);
    return group;
}

void fittings(Build& b, GameObject& bus, const look::BusLookParts& parts) {
    const Vec3 fl{-1.0f, 1.0f, 6.05f}, fr{1.0f, 1.0f, 6.05f}, rl{-1.0f, 1.0f, -6.05f},
        rr{1.0f, 1.0f, -6.05f};
    b.g.Headlights.push_back(
        &lamps(b, bus, "Headlights", {fl, fr}, engine::LightType::spot, {1, 0.97f, 0.85f, 1}));
    b.g.Ind_Light.push_back(&lamps(b, bus, "Ind_Light", {fl, fr, rl, rr}, engine::LightType::point,
                                   {1, 0.6f, 0.05f, 1}));
    GameObject& wiper = make(b.e, "viper", &bus, look::kWiperPivot);
    // At rest the blade lies low across the glass, as the city's does, out of the driver's sight.
    draw(make(b.e, "Blade", &wiper, {}, look::kWiperRest), "wiper_blade", parts.trim);
    engine::LoopChannel wipe;
    wipe.motion = engine::LoopMotion::oscillate;
    wipe.axis = {0, 0, 1};
    wipe.amplitude = 40;
    wipe.period = 1.2f;
    wipe.target = {engine::ClipProperty::rotation, "Blade", ""};
    auto& animator = wiper.add_component<engine::Animator>();
    animator.set_clips({{}, {}, {{"viper", {wipe}}}});
    animator.set_enabled(false);
    b.g.viper.push_back(&wiper);
    // The dust the rear wheels raise on the dirt roads.
    auto& dust = bus.add_component<kit::DustTrail>();
    GameObject& cloud = make(b.e, "Dust", &bus);
    for (int k = 0; k < kDustPuffs; ++k) {
        // Each puff turned its own way, so the cards of neighbours never line up.
        GameObject& puff = make(b.e, "Puff", &cloud, {}, Quat::euler(0, 37 * float(k), 0));
        draw(puff, "dust_puff", b.palette.dust);
        puff.set_active(false);
        dust.puffs.push_back(&puff);
    }
    for (auto [name, m, x] : {std::tuple{"Strip", b.g.light_strip, -0.9f},
                              std::tuple{"Strip1", b.g.light_strip1, 0.9f}}) {
        GameObject& strip = make(b.e, name, &bus, {x, kit::CityBusSize::height, 0});
        strip.transform().set_local_scale({0.2f, 0.15f, 10});
        draw(strip, "cube", m);
    }
}

// Passengers sitting in rows of two, from the front; out of sight until one boards and takes
// the seat (Player::take_seat).
GameObject& seated(Build& b, GameObject& parent, std::string name, int seat) {
    Vec3 at{seat % 2 == 0 ? -0.6f : 0.6f, 0.75f, 3.5f - 1.2f * float(seat / 2)};
    GameObject& o = walker(b, std::move(name), parent, at, {}, false);
    o.set_active(false);
    return o;
}

GameObject& seated_group(Build& b, GameObject& bus, const char* name, int first_seat, int count) {
    GameObject& group = make(b.e, name, &bus);
    for (int k = 0; k < count; ++k) {
        GameObject& figure = make(b.e, "Seated", &group,
                                  {(first_seat + k) % 2 == 0 ? -0.6f : 0.6f, kSeatHeight,
                                   3.5f - 1.2f * float((first_seat + k) / 2)});
        draw(figure, "figure_seated", b.palette.figure);
    }
    group.set_active(false);
    return group;
}

kit::Path& path(Build& b, GameObject& bus, const char* name, const std::vector<Vec3>& points) {
    auto& p = make(b.e, name, &bus).add_component<kit::Path>();
    p.set_points(points);
    return p;
}

Player& one_bus(Build& b, int k) {
    GameObject& bus = kit::build_city_bus(b.e, indexed("bus", k));
    bus.set_tag("Player");
    bus.set_active(false);
    bus.get_component<engine::Rigidbody>()->set_drag(bus::kOffroadDriveDrag);
    auto* vehicle = bus.get_component<kit::VehicleController>();
    vehicle->start_engine();
    auto input = std::make_shared<kit::MixedInput>();
    input->add(std::make_shared<kit::KeyboardGamepadInput>(b.e.system<engine::Input>()));
    input->add(b.touch);
    vehicle->set_input(input);
    b.g.bus.push_back(&bus);

    auto& player = bus.add_component<Player>();
    player.Game = &b.g;
    return player;
}

// What bus k carries; the per-bus entries go to the shared player fields.
void fit_out(Build& b, int k) {
    GameObject& bus = *b.g.bus.at(std::size_t(k));
    Player& p = b.player();
    look::BusLookParts parts = look::dress_bus(b.e, bus, k);
    // The look's paint carries the livery.
    b.g.Bus.push_back(parts.paint);
    auto& wheels = bus.add_component<kit::WheelVisuals>();
    for (GameObject* wheel : parts.wheels) wheels.wheels.push_back(wheel);
    boarding_camera(b, bus, p);
    door(parts, p);
    fittings(b, bus, parts);
    p.bus_character.push_back(&seated_group(b, bus, "bus_character", 2, 4));
    p.buscharacter2.push_back(&seated_group(b, bus, "buscharacter2", 6, 2));
    b.g.Path.push_back(&path(b, bus, "Path", kBoardingWalk));
    b.g.Path1.push_back(&path(b, bus, "Path1", kAlightingWalk));
    b.g.Path2.push_back(&path(b, bus, "Path2", kBoardingWalk2));
}

// Four alighting walkers of bus k, in its seats.
void alighting(Build& b, GameObject& bus, Player::Objects& out, const char* field) {
    for (int i = 0; i < 4; ++i) out.push_back(&seated(b, bus, indexed(field, i), i));
}

}  // namespace

void build_buses(Build& b) {
    liveries(b);
    for (int k = 0; k < kBuses; ++k) b.players.push_back(&one_bus(b, k));
    for (int k = 0; k < kBuses; ++k) fit_out(b, k);
    const std::array<Player::Objects Player::*, 4> kAlighting = {
        &Player::character1, &Player::character2, &Player::character3, &Player::character4};
    const std::array<const char*, 4> kAlightingNames = {"character1", "character2", "character3",
                                                        "character4"};
    for (int k = 0; k < kBuses; ++k)
        alighting(b, *b.g.bus[std::size_t(k)], b.player().*kAlighting[std::size_t(k)],
                  kAlightingNames[std::size_t(k)]);

    // The mid-route pairs ride in the driven bus, in the back rows. Level 10's pair walks the
    // path it was given here.
    GameObject& driven = *b.g.bus.at(std::size_t(std::clamp(b.bus_index, 0, kBuses - 1)));
    kit::Path& mid_route = path(b, driven, "Mid_Route_Path", kMidRouteWalk);
    const std::array<Player::Objects Player::*, 4> kMidRoute = {
        &Player::bus_character2, &Player::bus_character3, &Player::bus_character4,
        &Player::bus_character5};
    const std::array<const char*, 4> kMidRouteNames = {"bus_character2", "bus_character3",
                                                       "bus_character4", "bus_character5"};
    for (int k = 0; k < kBuses; ++k)
        for (int i = 0; i < 2; ++i) {
            GameObject& o = seated(b, driven, indexed(kMidRouteNames[std::size_t(k)], i), 10 + i);
            if (k == 0) o.get_component<kit::PathFollower>()->set_path(&mid_route);
            (b.player().*kMidRoute[std::size_t(k)]).push_back(&o);
        }
}

}  // namespace game::offroad
