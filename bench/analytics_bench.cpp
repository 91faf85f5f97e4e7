// Benchmarks for kit::Analytics: the cost of logging one event as a frame pays it - kept in the
// in-memory record only (a store without a file), and with the file, where every 32nd call also
// appends the batch to "analytics.jsonl" in one write (to the page cache, no disk sync). Times are
// wall-clock per event.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "kit/analytics/analytics.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "New_Event_N0_53_LVL4_CP2";

void BM_LogEventInMemory(benchmark::State& state) {
    engine::Engine e;
    for (auto _ : state) kit::log_event(e, kName);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogEventInMemory);

void BM_LogEventToFile(benchmark::State& state) {
    fs::path dir =
        fs::temp_directory_path() / ("busgame-analytics-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    {
        engine::EngineConfig config;
        config.store_file = dir / "store.db";
        engine::Engine e(std::move(config));
        for (auto _ : state) kit::log_event(e, kName);
        state.SetItemsProcessed(state.iterations());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_LogEventToFile);

}  // namespace
