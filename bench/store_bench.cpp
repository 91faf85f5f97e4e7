// Benchmarks for engine::Store: the cost of the periodic save (50 keys changed, then one flush to
// a real file in WAL mode with synchronous=FULL, so each flush waits for the disk) and the cost
// of a read, which is served from memory. Flush times are wall-clock times, reported as the
// median of several repetitions because disk sync times vary from one run to the next.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/store/store.h"

namespace {

namespace fs = std::filesystem;

// A uniquely named folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::random_device seed;
        do {
            path_ =
                fs::temp_directory_path() / ("busgame-store-bench-" + std::to_string(::getpid()) +
                                             "-" + std::to_string(seed()));
        } while (!fs::create_directory(path_));
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::vector<std::string> make_keys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("progress.route." + std::to_string(i));
    return keys;
}

void BM_StoreFlush50(benchmark::State& state) {
    const TempDir dir;
    engine::Store store(dir.path() / "save.db");
    const auto keys = make_keys(50);
    std::int32_t round = 0;
    for (auto _ : state) {
        ++round;
        for (const auto& key : keys) store.set_int(key, round);
        if (!store.flush()) {
            state.SkipWithError("flush failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}
BENCHMARK(BM_StoreFlush50)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Reads cycle through 64 of 1000 keys, a save of realistic size, so one cached lookup is not
// measured over and over.
void BM_StoreRead(benchmark::State& state) {
    engine::Store store;
    const auto keys = make_keys(1000);
    for (std::size_t i = 0; i < keys.size(); ++i)
        store.set_int(keys[i], static_cast<std::int32_t>(i));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.get_int(keys[next * 15 % keys.size()]));
        next = (next + 1) % 64;
    }
}
BENCHMARK(BM_StoreRead)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
