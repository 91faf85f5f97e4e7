// The look of the four buses, one reusable dressing for every scene that shows them (the city
// level drives them, the garage shows them): each bus has its own livery (a painted texture of
// bands and a sweep along its sides), window layout, roof and trim, on the same 12 m body the
// vehicle kit's city bus has. Dressing a bus object (origin on the ground under its middle, +z
// forward) adds, as children:
//   "Bus_Look"       the body: paint, glass and trim sub-meshes in one renderer
//   "Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"   wheel objects at their rest poses
//   "Bus_Door"       the door on the right near the front, its leaf "Panel" shut
//   "Bus_BrakeLamps" the brake lamps, lit by a kit::BrakeLamps on the bus while it brakes
//   "Bus_Materials"  the holder of the look's materials
// The driving scene animates the door and the wheels; a showroom leaves them as they are.
#pragma once

#include <array>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/render/light.h"
#include "engine/render/material.h"

namespace game::look {

inline constexpr int kBusLooks = 4;

// Where the door stands on every bus, and its leaf's shut and open poses (local to the door).
inline constexpr engine::Vec3 kBusDoor{1.28f, 0, 4.5f};
inline constexpr engine::Vec3 kDoorLeafShut{0, 1.3f, 0}, kDoorLeafOpen{0.12f, 1.3f, 1.0f};
// Seconds the leaf takes from shut to open or back; the door's sounds are made to it
// (scripts/make_sounds.py: the slide lasts this long and the closing thump falls at its end).
inline constexpr float kDoorSwing = 0.8f;
// The wiper's pivot low on the driver's side of the windscreen, and its blade's rest: leaning
// over toward the door, so it sweeps the windscreen from there.
inline constexpr engine::Vec3 kWiperPivot{-0.85f, 1.25f, 6.08f};
inline const engine::Quat kWiperRest = engine::Quat::euler(0, 0, -48);

// A bus lamp's light on its lamp object: a headlight (a spot) reaches down the road ahead, a
// signal lamp (a point) glows only round the bus's corner.
void fit_bus_lamp(engine::GameObject& lamp, engine::LightType type, engine::Color color);

struct BusLookParts {
    engine::GameObject* body = nullptr;
    std::array<engine::GameObject*, 4> wheels{};  // front left, front right, rear left, rear right
    engine::GameObject* door = nullptr;
    engine::GameObject* door_leaf = nullptr;
    engine::Material* paint = nullptr;  // the livery
    engine::Material* glass = nullptr;
    engine::Material* trim = nullptr;  // vertex-coloured parts: roof, bumpers, wheels, wipers
};

// The bus's name as the garage shows it, and its main colour.
std::string bus_look_name(int index);
engine::Color bus_look_colour(int index);

// Adds (when missing) the meshes and textures of every bus look: "bus_body_<n>",
// "bus_livery_<n>", "bus_wheel", "bus_door", "wiper_blade", "fan_blades".
void add_bus_looks(engine::Engine& engine);

// Dresses `bus` as bus `index` (0..3; others wrap), adding the children above.
BusLookParts dress_bus(engine::Engine& engine, engine::GameObject& bus, int index);

}  // namespace game::look
