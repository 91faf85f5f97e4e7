// The city bus prefab: one object (origin on the ground under the middle of the bus, +z
// forward) carrying a Rigidbody of 12 t with a low centre of mass and interpolation on, the
// VehicleController with the bus tuning, and a child "Body" with the bus's box collider, about
// 12 m × 2.55 m × 3 m. Scene builders add the game's bus behaviours to the returned object.
#pragma once

#include <string>

#include "engine/core/engine.h"

namespace kit {

struct CityBusSize {
    static constexpr float length = 12.0f;
    static constexpr float width = 2.55f;
    static constexpr float height = 3.0f;
    static constexpr float mass = 12000.0f;  // kilograms
};

engine::GameObject& build_city_bus(engine::Engine& engine, std::string name,
                                   engine::GameObject* parent = nullptr);

}  // namespace kit
