// Benchmarks of the off-road level scene, headless on the virtual clock (frames of 1/60 s):
// - OffRoadBuild: loading the off-road scene for the first level into a fresh engine (reading
//   the content file, generating and merging the terrain, roads, river, bridges, trees and
//   rocks, building every object, the scene's awakes) until its first frame has run;
// - OffRoadLevelFrame: one frame of a running level (level 2: traffic on, the bus with its
//   engine running), the bus idle (0) or driving circles at its start, over the level ground
//   beside the dirt road and up the foot of the hills (1);
// - OffRoadLevelRun: two minutes of game time of the first level from its load (the intro, the
//   chase camera, traffic), reporting the process's peak resident memory (getrusage ru_maxrss,
//   so run it on its own: --benchmark_filter=OffRoadLevelRun).
// Wall-clock and CPU times, reported in the benchmark output, never asserted.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/statics.h"
#include "engine/physics/rigidbody.h"
#include "game/core/play_selection.h"
#include "game/offroad/Gameplay.h"
#include "game/offroad/scene/offroad_scene.h"
#include "kit/vehicle/driver_input.h"
#include "kit/vehicle/vehicle_controller.h"

namespace {

constexpr int kOffroadFramesPerSecond = 60;

std::unique_ptr<engine::Engine> offroad(int level_no) {
    engine::reset_statics();
    game::PlaySelection::LevelNO = level_no;
    auto e = std::make_unique<engine::Engine>();
    game::register_offroad_scene(e->scenes());
    return e;
}

void OffRoadBuild(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<engine::Engine> e = offroad(0);
        state.ResumeTiming();
        e->load_scene("OffRoad");
        e->frame();  // the load, at the frame's end
        e->frame();  // the scene's starts
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(OffRoadBuild)->Unit(benchmark::kMillisecond);

void OffRoadLevelFrame(benchmark::State& state) {
    const bool driving = state.range(0) != 0;
    state.SetLabel(driving ? "driving" : "idle");
    std::unique_ptr<engine::Engine> e = offroad(2);
    e->load_scene("OffRoad");
    e->run_frames(3);
    game::Gameplay& g = *e->find_object_of_type<game::Gameplay>();
    auto* vehicle = g.bus[0]->get_component<kit::VehicleController>();
    if (driving) {
        auto input = std::make_shared<kit::HeldInput>();
        input->commands.throttle = 0.6f;
        input->commands.steer = 0.35f;
        vehicle->set_input(input);
        vehicle->set_top_speed(30);
    }
    e->run_frames(5 * kOffroadFramesPerSecond);
    std::uint64_t allocs = bench::allocation_count();
    for (auto _ : state) e->frame();
    state.counters["allocs_per_frame"] =
        double(bench::allocation_count() - allocs) / double(state.iterations());
    state.counters["speed_kmh"] = vehicle->speed_kmh();
}
BENCHMARK(OffRoadLevelFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void OffRoadLevelRun(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<engine::Engine> e = offroad(0);
        e->load_scene("OffRoad");
        e->run_frames(120 * kOffroadFramesPerSecond);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(OffRoadLevelRun)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
