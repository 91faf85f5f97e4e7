/*
 * Assembles the bus as a root object that holds the physics and the driving, with a child that
 * holds only the collision shape. The Rigidbody goes on before the VehicleController, which looks
 * for one on its own object when it wakes.
 */
#include "kit/vehicle/city_bus.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "kit/vehicle/vehicle_controller.h"

namespace kit {

engine::GameObject& build_city_bus(engine::Engine& engine, std::string name,
                                   engine::GameObject* parent) {
    using Size = CityBusSize;
    engine::GameObject& bus = engine.create_object(std::move(name), parent);
    engine::Rigidbody& body = bus.add_component<engine::Rigidbody>();
    body.set_mass(Size::mass);
    body.set_center_of_mass({0, 1.0f, 0});
    body.set_interpolation(true);
    // The shell clears the ground by 0.55 m; the wheels are rays below it.
    engine::GameObject& shell = engine.create_object("Body", &bus);
    constexpr float clearance = 0.55f;
    engine::BoxCollider& box = shell.add_component<engine::BoxCollider>();
    // The box is 3 - 0.55 = 2.45 m tall and centred at 0.55 + 1.225 = 1.775 m.
    box.set_size({Size::width, Size::height - clearance, Size::length});
    box.set_center({0, clearance + (Size::height - clearance) / 2, 0});
    bus.add_component<VehicleController>();
    return bus;
}

}  // namespace kit
