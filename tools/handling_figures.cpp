// busgame_handling [TORQUE]: the city bus's handling figures on flat ground, as a driver would
// take them: speed against time from a standing start at full throttle, the firm stop from
// 50 km/h (distance and time), the heading a full steer held for 1.5 s turns at 15 and 50 km/h,
// and a 90° corner at 17 km/h with the wheel at its full lock (how long it takes, and its radius).
// TORQUE is the engine torque (the bus's default when left out). Printed as a table for
// bench/RESULTS.md.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "kit/vehicle/city_bus.h"
#include "kit/vehicle/vehicle_controller.h"

namespace {

using namespace engine;

struct Ground {
    explicit Ground(float torque) {
        e.create_object("Ground").add_component<MeshCollider>().set_mesh(
            make_grid_mesh(6000, 6000, 6, 6));
        GameObject& bus = kit::build_city_bus(e, "Bus");
        vehicle = bus.get_component<kit::VehicleController>();
        body = bus.get_component<Rigidbody>();
        vehicle->set_input(input);
        if (torque > 0) vehicle->set_engine_torque(torque);
        vehicle->start_engine();
        e.run_frames(60);
    }
    float heading() const {
        Vec3 f = body->rotation() * Vec3{0, 0, 1};
        return std::atan2(f.x, f.z) * 57.29578f;
    }
    // Throttle up to `kmh`, then holds it with a light foot for a second.
    void reach(float kmh) {
        input->commands = {};
        for (int i = 0; i < 60 * 60 && vehicle->speed_kmh() < kmh; ++i) {
            input->commands.throttle = 1;
            e.frame();
        }
        for (int i = 0; i < 60; ++i) hold(kmh);
    }
    void hold(float kmh) {
        input->commands.throttle = std::clamp((kmh - vehicle->speed_kmh()) * 0.5f + 0.3f, 0.f, 1.f);
        e.frame();
    }

    Engine e;
    kit::VehicleController* vehicle = nullptr;
    Rigidbody* body = nullptr;
    std::shared_ptr<kit::HeldInput> input = std::make_shared<kit::HeldInput>();
};

void acceleration(float torque) {
    Ground g(torque);
    g.input->commands.throttle = 1;
    std::printf("standing start, full throttle (torque %.0f):\n  s:   ",
                g.vehicle->engine_torque());
    for (int s = 0; s <= 30; s += 2) std::printf("%5d", s);
    std::printf("\n  km/h:");
    float to50 = -1;
    for (int frame = 0; frame <= 30 * 60; ++frame) {
        if (frame % 120 == 0) std::printf("%5.1f", g.vehicle->speed_kmh());
        if (to50 < 0 && g.vehicle->speed_kmh() >= 50) to50 = float(frame) / 60;
        g.e.frame();
    }
    std::printf("\n  0-50 km/h: %.1f s\n", to50);
}

void firm_stop(float torque) {
    Ground g(torque);
    g.reach(50);
    Vec3 from = g.body->position();
    g.input->commands = {};
    g.input->commands.brake = 1;
    int frames = 0;
    while (g.vehicle->speed_kmh() > 0.3f && frames < 60 * 30) {
        g.e.frame();
        ++frames;
    }
    std::printf("firm stop from %.0f km/h: %.1f m in %.1f s", 50.0,
                distance(g.body->position(), from), float(frames) / 60);
    g.e.run_frames(3 * 60);
    std::printf("; 3 s later, brake still held: %.2f km/h, reversing %s\n", g.vehicle->speed_kmh(),
                g.vehicle->reversing() ? "yes" : "no");
}

void full_steer(float torque, float kmh) {
    Ground g(torque);
    g.reach(kmh);
    float start = g.heading();
    g.input->commands.steer = 1;
    for (int i = 0; i < 90; ++i) g.hold(kmh);
    std::printf("full steer held 1.5 s at %.0f km/h: %.0f degrees (lock %.1f degrees)\n", kmh,
                std::remainder(g.heading() - start, 360.0f), g.vehicle->steer_lock_at(kmh));
}

void corner(float torque) {
    Ground g(torque);
    g.reach(17);
    float start = g.heading();
    Vec3 from = g.body->position();
    g.input->commands.steer = 1;
    int frames = 0;
    while (std::remainder(g.heading() - start, 360.0f) < 90 && frames < 60 * 60) {
        g.hold(17);
        ++frames;
    }
    Vec3 to = g.body->position();
    // A quarter circle from `from` to `to` has a chord of radius × √2.
    std::printf("90 degree corner at 17 km/h on full steer: %.1f s, radius %.1f m\n",
                float(frames) / 60, distance(from, to) / 1.41421f);
}

}  // namespace

int main(int argc, char** argv) {
    float torque = argc > 1 ? float(std::atof(argv[1])) : 0;
    acceleration(torque);
    firm_stop(torque);
    full_steer(torque, 15);
    full_steer(torque, 50);
    corner(torque);
    return 0;
}
