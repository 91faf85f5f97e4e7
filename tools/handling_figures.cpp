// busgame_handling [TORQUE]: the city bus's handling figures on flat ground, as a driver would
// take them: speed against time from a standing start at full throttle, the firm stop from
// 50 km/h (distance and time), the heading a full steer held for 1.5 s turns at 15 and 50 km/h,
// a 90° corner at 17 km/h with the wheel at its full lock (how long it takes, and its radius),
// the steering keys at 15 km/h (the heading a tap of D turns, one held for 1.5 s, and how far the
// bus turns on after D held for 2 s is let go), and where a turn with the keys at a crossing of
// two 16 m streets ends by where it begins.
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
        auto both = std::make_shared<kit::MixedInput>();
        both->add(input);
        both->add(std::make_shared<kit::KeyboardGamepadInput>(e.system<Input>()));
        vehicle->set_input(both);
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
    // Holds `kmh` for `seconds` with the D key down.
    void key_d(float kmh, float seconds) {
        e.system<Input>().set_key(Key::d, true);
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) hold(kmh);
        e.system<Input>().set_key(Key::d, false);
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

// The steering keys at 15 km/h: a tap of D (the heading once the bus runs straight again), D held
// for 1.5 s, and the heading D held for 2 s gives, then what the bus turns on after it is let go.
void steering_keys(float torque) {
    constexpr float kmh = 15;
    auto turned = [](Ground& g, float start) {
        return std::remainder(g.heading() - start, 360.0f);
    };
    for (float tap : {0.3f, 1.5f}) {
        Ground g(torque);
        g.reach(kmh);
        float start = g.heading();
        g.key_d(kmh, tap);
        for (int i = 0; i < 3 * 60; ++i) g.hold(kmh);
        std::printf("D for %.1f s at %.0f km/h: %.1f degrees\n", tap, kmh, turned(g, start));
    }
    Ground g(torque);
    g.reach(kmh);
    float start = g.heading();
    g.key_d(kmh, 2);
    float let_go = turned(g, start);
    for (int i = 0; i < 3 * 60; ++i) g.hold(kmh);
    std::printf("D for 2.0 s at %.0f km/h: %.0f degrees when let go, %.1f degrees more after\n",
                kmh, let_go, turned(g, start) - let_go);
}

// A turn at a crossing of two 16 m streets, with the keys at 12 km/h: the bus drives north in its
// lane (its middle 4 m right of the street's centre line) and the key goes down when its middle
// is `before` metres short of the crossing's centre; held until the bus heads along the other
// street. Where it ends across that street (its middle, metres from the centre line, + to the
// right of its way) and whether its corners stayed on the road.
struct TurnEnd {
    float across = 0;
    bool on_road = true;
};

TurnEnd turn_at_crossing(float torque, bool right, float before) {
    constexpr float half_street = 8, lane = 4, kmh = 12;
    Ground g(torque);
    g.body->place({lane, 0, -60}, {});
    g.e.run_frames(30);
    while (g.body->position().z < half_street - before) g.hold(kmh);
    const Key key = right ? Key::d : Key::a;
    Input& in = g.e.system<Input>();
    in.set_key(key, true);
    TurnEnd end;
    for (int i = 0; i < 60 * 15 && std::abs(g.body->position().x) < 40; ++i) {
        if (std::abs(g.heading()) >= 88) in.set_key(key, false);
        g.hold(kmh);
        Vec3 p = g.body->position(), f = g.body->rotation() * Vec3{0, 0, 1};
        Vec3 side = g.body->rotation() * Vec3{1, 0, 0};
        for (float along : {-kit::CityBusSize::length / 2, kit::CityBusSize::length / 2})
            for (float out : {-kit::CityBusSize::width / 2, kit::CityBusSize::width / 2}) {
                Vec3 c = p + f * along + side * out;
                bool in_first = std::abs(c.x) <= half_street;
                bool in_second = c.z >= 0 && c.z <= 2 * half_street;
                if (!in_first && !in_second) end.on_road = false;
            }
    }
    float centre_line = half_street, z = g.body->position().z;
    end.across = right ? centre_line - z : z - centre_line;
    return end;
}

void turns_at_a_crossing(float torque) {
    std::printf(
        "turns at a crossing of 16 m streets, keys at 12 km/h; the bus's middle short of "
        "the crossing's centre when the key goes down -> its middle across the new "
        "street (its lane 1.3-6.7 m right of the centre line), on the road or not:\n");
    for (bool right : {true, false}) {
        std::printf("  %-5s", right ? "right" : "left");
        for (float before = 16; before >= 0; before -= 2) {
            TurnEnd end = turn_at_crossing(torque, right, before);
            std::printf("  %2.0f m -> %4.1f%s", before, end.across, end.on_road ? "" : " off");
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    float torque = argc > 1 ? float(std::atof(argv[1])) : 0;
    acceleration(torque);
    firm_stop(torque);
    full_steer(torque, 15);
    full_steer(torque, 50);
    corner(torque);
    steering_keys(torque);
    turns_at_a_crossing(torque);
    return 0;
}
