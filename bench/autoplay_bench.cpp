// The autopilot plays all ten city levels headless, one after the other, as `busgame --headless
// --autoplay career` does: game time over wall time, and the whole frame loop's time over the
// physics steps' time alone (measured inside the same run). Reported, never asserted.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/autoplay/autoplay.h"
#include "engine/core/statics.h"
#include "engine/platform/event_pump.h"
#include "game/career/scene/city_scene.h"
#include "step_timer.h"

namespace {

void AutoplayCareer(benchmark::State& state) {
    double wall = 0, game = 0, stepping = 0;
    int completed = 0;
    for (auto _ : state) {
        bench::StepTimes times;
        {
            engine::Engine e;
            bench::bracket_physics_steps(e, times);
            game::register_city_scene(e.scenes());
            engine::EventPump pump(e);
            auto began = std::chrono::steady_clock::now();
            auto rows =
                app::autoplay_career(e, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, [&](const auto& events) {
                    pump.apply(events);
                    e.frame();
                    return true;
                });
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            for (const auto& r : rows) {
                game += r.game_seconds;
                completed += r.completed ? 1 : 0;
            }
        }
        stepping += times.seconds;
        engine::reset_statics();
    }
    double runs = double(state.iterations());
    state.counters["levels_completed"] = completed / runs;
    state.counters["game_s"] = game / runs;
    state.counters["times_real_time"] = game / wall;
    state.counters["loop_over_steps"] = wall / stepping;
}
BENCHMARK(AutoplayCareer)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
