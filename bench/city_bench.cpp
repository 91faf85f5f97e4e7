// Benchmarks of the city level scene, headless on the virtual clock (frames of 1/60 s):
// - CityBuild: loading the city scene for the first level into a fresh engine (reading the map
//   file, building every object, the scene's awakes) until its first frame has run;
// - CityLevelFrame: one frame of a running city level (LevelNO 2, the player's level 4: traffic
//   on, the bus with its engine running), the bus idle (0) or driving circles on the rough track
//   (1);
// - CityLevelRun: two minutes of game time of the first level from its load (the intro, the
//   chase camera, traffic), reporting the process's peak resident memory (getrusage ru_maxrss,
//   so run it on its own: --benchmark_filter=CityLevelRun);
// - CityLookScene: what a started level gives the renderer (triangles, mesh/material pairs).
// Wall-clock and CPU times, reported in the benchmark output, never asserted.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/statics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/career/Mode1Gameplay.h"
#include "game/career/scene/city_scene.h"
#include "game/core/play_selection.h"
#include "kit/vehicle/driver_input.h"
#include "kit/vehicle/vehicle_controller.h"

namespace {

constexpr int kFramesPerSecond = 60;

std::unique_ptr<engine::Engine> city(int level_no) {
    engine::reset_statics();
    game::PlaySelection::LevelNO = level_no;
    auto e = std::make_unique<engine::Engine>();
    game::register_city_scene(e->scenes());
    return e;
}

void CityBuild(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<engine::Engine> e = city(0);
        state.ResumeTiming();
        e->load_scene("Gameplay");
        e->frame();  // the load, at the frame's end
        e->frame();  // the scene's starts
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(CityBuild)->Unit(benchmark::kMillisecond);

// The centre of the rough track, where a circling bus meets nothing but bumps.
constexpr engine::Vec3 kTrackCentre{706, 0, 0};

void CityLevelFrame(benchmark::State& state) {
    const bool driving = state.range(0) != 0;
    state.SetLabel(driving ? "level 4, driving" : "level 4, idle");
    std::unique_ptr<engine::Engine> e = city(2);
    e->load_scene("Gameplay");
    e->run_frames(3);
    game::Mode1Gameplay& g = *game::Mode1Gameplay::instance.get();
    g.Engine_ON();
    auto* vehicle = g.Bus_Player[0]->get_component<kit::VehicleController>();
    if (driving) {
        auto input = std::make_shared<kit::HeldInput>();
        input->commands.throttle = 0.6f;
        input->commands.steer = 0.35f;
        vehicle->set_input(input);
        vehicle->set_top_speed(30);
        vehicle->body()->place(kTrackCentre, {});
    }
    e->run_frames(10 * kFramesPerSecond);
    std::uint64_t allocs = bench::allocation_count();
    for (auto _ : state) e->frame();
    state.counters["allocs_per_frame"] =
        double(bench::allocation_count() - allocs) / double(state.iterations());
    state.counters["speed_kmh"] = vehicle->speed_kmh();
}
BENCHMARK(CityLevelFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void CityLevelRun(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<engine::Engine> e = city(0);
        e->load_scene("Gameplay");
        e->run_frames(120 * kFramesPerSecond);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(CityLevelRun)->Unit(benchmark::kMillisecond)->Iterations(1);

// What a city level gives the renderer to draw once it has started, before any culling: the
// triangles of every shown renderer, its distinct (mesh, sub-mesh, material) pairs - the draw
// calls of a frame that saw everything, repeated props instanced - and the renderers. Level 0
// (clear), 1 (rain), 3 (the rough track).
void CityLookScene(benchmark::State& state) {
    std::unique_ptr<engine::Engine> e = city(int(state.range(0)));
    e->load_scene("Gameplay");
    e->run_frames(3);
    double triangles = 0, renderers = 0;
    std::set<std::tuple<std::string, std::size_t, const engine::Material*>> pairs;
    for (auto _ : state) {
        triangles = renderers = 0;
        pairs.clear();
        const auto& meshes = e->system<engine::MeshLibrary>();
        e->for_each_object([&](engine::GameObject& o) {
            if (!o.active_in_hierarchy()) return;
            for (const engine::MeshRenderer* r : o.get_components<engine::MeshRenderer>()) {
                const engine::MeshData* mesh = r->enabled() ? meshes.find(r->mesh) : nullptr;
                if (!mesh || r->materials.empty()) continue;
                ++renderers;
                for (std::size_t s = 0; s < mesh->submeshes.size(); ++s) {
                    if (mesh->submeshes[s].empty()) continue;
                    triangles += double(mesh->submeshes[s].size() / 3);
                    pairs.insert(
                        {r->mesh, s, r->materials[std::min(s, r->materials.size() - 1)].get()});
                }
            }
        });
    }
    state.counters["triangles"] = triangles;
    state.counters["mesh_material_pairs"] = double(pairs.size());
    state.counters["renderers"] = renderers;
}
BENCHMARK(CityLookScene)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
