// The frame pacer on the real clock: how close to 1/60 s apart the frames end, and how much of a
// core the pacing costs, beside a plain thread sleep and SDL's own delay doing the same job.
// Each runs 300 frames (5 s) once; the figures are the errors of the frame intervals.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "game/world/FrameRateManager.h"

namespace {

constexpr int kFrames = 300;
constexpr double kInterval = 1.0 / 60;

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double now_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs `frame` kFrames times and reports the error of each interval between frame ends.
void measure(benchmark::State& state, const std::function<void()>& frame) {
    for (auto _ : state) {
        std::vector<double> errors;
        double cpu_before = cpu_seconds(), wall_before = now_seconds();
        double last = now_seconds();
        for (int i = 0; i < kFrames; ++i) {
            frame();
            double t = now_seconds();
            if (i > 0) errors.push_back(std::abs((t - last) - kInterval) * 1e6);
            last = t;
        }
        double cpu = cpu_seconds() - cpu_before, wall = now_seconds() - wall_before;
        std::sort(errors.begin(), errors.end());
        state.counters["median_err_us"] = errors[errors.size() / 2];
        state.counters["p99_err_us"] = errors[errors.size() * 99 / 100];
        state.counters["max_err_us"] = errors.back();
        state.counters["cpu_share"] = cpu / wall;
    }
}

void BM_FramePacer(benchmark::State& state) {
    engine::EngineConfig config;
    config.clock = std::make_unique<engine::RealClock>();
    engine::Engine e(std::move(config));
    e.create_object("pacer").add_component<game::FrameRateManager>();
    e.frame();
    measure(state, [&] { e.frame(); });
}
BENCHMARK(BM_FramePacer)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PlainSleep(benchmark::State& state) {
    measure(state, [] { std::this_thread::sleep_for(std::chrono::microseconds(16667)); });
}
BENCHMARK(BM_PlainSleep)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SdlDelay(benchmark::State& state) {
    SDL_Init(SDL_INIT_TIMER);
    measure(state, [] { SDL_Delay(16); });
    SDL_Quit();
}
BENCHMARK(BM_SdlDelay)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
