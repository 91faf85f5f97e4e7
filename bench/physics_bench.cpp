// Benchmarks for the physics world and the driving kits, on a test world of one bus driving a
// wide circle on a 2 km ground mesh, 500 static boxes, 100 trigger volumes (some on the bus's
// circle) and 20 traffic cars on four loops:
// - PhysicsStep: one PhysicsWorld::fixed_step() (the Bullet step, drag, pose hand-over and contact
//   dispatch), the world warmed up for 5 s first;
// - FrameWithOneStep: one whole frame of 0.02 s (fixed updates of the bus and the traffic, the
//   physics step, update, late update, render), same world;
// - DriveTenMinutes: 10 minutes of simulated time at 60 frames a second, as fast as possible,
//   in that world (full) and in a level-sized one like the driving ground (a wall, 6 volumes, 3
//   cars). Reported: how many times faster than real time, the mean physics step, and the whole
//   frame loop's time over the physics steps' time.
// Wall-clock times, reported in bench/RESULTS.md, never asserted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "kit/traffic/traffic_system.h"
#include "kit/vehicle/chase_camera.h"
#include "kit/vehicle/city_bus.h"
#include "kit/vehicle/vehicle_controller.h"
#include "step_timer.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

using bench::StepTimes;

struct World {
    explicit World(std::int64_t frame_ticks)
        : engine([&] {
              EngineConfig c;
              c.clock = std::make_unique<VirtualClock>(frame_ticks);
              return c;
          }()) {
        world = &bench::bracket_physics_steps(engine, times);
    }
    Engine engine;
    StepTimes times;
    PhysicsWorld* world = nullptr;
};

// The bus drives a wide circle to the right (centre near x = +230, radius about 230 m) through
// trigger volumes on it; traffic loops well away from it.
void add_volumes(Engine& e, int count) {
    for (int i = 0; i < count; ++i) {
        GameObject& volume = e.create_object("Volume" + std::to_string(i));
        volume.set_tag("Checkpoint");
        float a = 6.2831853f * float(i) / float(count);
        volume.transform().set_position({230 - 230 * std::cos(a), 2, 230 * std::sin(a)});
        auto& box = volume.add_component<BoxCollider>();
        box.set_size({8, 4, 8});
        box.set_trigger(true);
    }
}

void add_traffic(Engine& e, int lanes, int cars_per_lane) {
    GameObject& root = e.create_object("Traffic");
    auto& traffic = root.add_component<kit::TrafficSystem>();
    for (int l = 0; l < lanes; ++l) {
        float x0 = 600.0f + 60.0f * float(l);
        int lane = traffic.add_lane(
            {{x0, 0, -200}, {x0 + 40, 0, -200}, {x0 + 40, 0, 200}, {x0, 0, 200}}, 50);
        for (int c = 0; c < cars_per_lane; ++c) traffic.add_car(lane, 160.0f * float(c));
    }
}

// full: 500 static boxes, 100 volumes, 20 cars. Otherwise a level-sized set: a wall, 6 volumes
// on the circle and 3 cars, as on the driving ground.
void build(World& w, bool full) {
    Engine& e = w.engine;
    e.create_object("Ground").add_component<MeshCollider>().set_mesh(
        make_grid_mesh(2000, 2000, 20, 20));
    GameObject& bus = kit::build_city_bus(e, "Bus");
    auto* vehicle = bus.get_component<kit::VehicleController>();
    auto input = std::make_shared<kit::HeldInput>();
    input->commands.throttle = 1;
    input->commands.steer = 0.3f;
    vehicle->set_input(input);
    vehicle->start_engine();
    kit::build_chase_rig(e);
    int boxes = full ? 500 : 1;
    for (int i = 0; i < boxes; ++i) {
        GameObject& box = e.create_object("Box" + std::to_string(i));
        box.transform().set_position(
            {-30.0f - 10.0f * float(i % 25), 1, -100.0f + 10.0f * float(i / 25)});
        box.add_component<BoxCollider>().set_size({2, 2, 2});
    }
    add_volumes(e, full ? 100 : 6);
    if (full)
        add_traffic(e, 4, 5);
    else
        add_traffic(e, 1, 3);
}

void PhysicsStep(benchmark::State& state) {
    World w(kFixedStepTicks);
    build(w, true);
    w.engine.run_frames(250);
    for (auto _ : state) w.world->fixed_step();
}
BENCHMARK(PhysicsStep)->Unit(benchmark::kMicrosecond);

void FrameWithOneStep(benchmark::State& state) {
    World w(kFixedStepTicks);
    build(w, true);
    w.engine.run_frames(250);
    for (auto _ : state) w.engine.frame();
}
BENCHMARK(FrameWithOneStep)->Unit(benchmark::kMicrosecond);

void DriveTenMinutes(benchmark::State& state) {
    bool full = state.range(0) != 0;
    state.SetLabel(full ? "full" : "driving_ground");
    constexpr int kFrames = 10 * 60 * 60;
    double wall = 0, stepping = 0;
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<World>(kTicksPerSecond / 60);
        build(*w, full);
        state.ResumeTiming();
        auto began = Clock::now();
        w->engine.run_frames(kFrames);
        wall += std::chrono::duration<double>(Clock::now() - began).count();
        stepping += w->times.seconds;
        steps += w->times.steps;
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    double runs = double(state.iterations());
    state.counters["times_real_time"] = 600.0 * runs / wall;
    state.counters["loop_over_steps"] = wall / stepping;
    state.counters["step_us"] = 1e6 * stepping / double(steps);
}
BENCHMARK(DriveTenMinutes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
