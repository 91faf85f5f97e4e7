// The frame loop's own cost: update dispatch over many behaviours, resuming many waiting
// sequences, and the heap allocations of a steady-state frame.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/core/engine.h"

namespace {

class Ticker : public engine::Behaviour {
public:
    int ticks = 0;
    void update() override { ++ticks; }
};

class Waiter : public engine::Behaviour {
public:
    int resumes = 0;
    engine::Sequence wait_forever() {
        for (;;) {
            ++resumes;
            co_await engine::next_frame();
        }
    }
};

// Per update call: one frame over N behaviours, divided by N.
void BM_FrameUpdateDispatch(benchmark::State& state) {
    engine::Engine e;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) e.create_object("t").add_component<Ticker>();
    e.run_frames(3);
    std::uint64_t before = bench::allocation_count();
    for (auto _ : state) e.frame();
    state.counters["allocs_per_frame"] =
        double(bench::allocation_count() - before) / double(state.iterations());
    state.counters["ns_per_update"] = benchmark::Counter(
        double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameUpdateDispatch)->Arg(10000);

// Per resumed sequence: one frame in which N sequences resume, divided by N.
void BM_SequenceResume(benchmark::State& state) {
    engine::Engine e;
    const int n = int(state.range(0));
    Waiter& w = e.create_object("w").add_component<Waiter>();
    for (int i = 0; i < n; ++i) w.start_sequence(w.wait_forever());
    e.run_frames(3);
    std::uint64_t before = bench::allocation_count();
    for (auto _ : state) e.frame();
    state.counters["allocs_per_frame"] =
        double(bench::allocation_count() - before) / double(state.iterations());
    state.counters["ns_per_resume"] = benchmark::Counter(
        double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SequenceResume)->Arg(10000);

// Scaled waits of different lengths, most of them not yet due: the cost of checking.
void BM_SequenceScaledWaits(benchmark::State& state) {
    struct Timed : engine::Behaviour {
        engine::Sequence loop(double seconds) {
            for (;;) co_await engine::wait_seconds(seconds);
        }
    };
    engine::Engine e;
    const int n = int(state.range(0));
    Timed& t = e.create_object("t").add_component<Timed>();
    for (int i = 0; i < n; ++i) t.start_sequence(t.loop(0.5 + (i % 10) * 0.25));
    e.run_frames(3);
    std::uint64_t before = bench::allocation_count();
    for (auto _ : state) e.frame();
    state.counters["allocs_per_frame"] =
        double(bench::allocation_count() - before) / double(state.iterations());
}
BENCHMARK(BM_SequenceScaledWaits)->Arg(10000);

}  // namespace
