// The per-frame cost of animation and path movement at a busy level's scale: 1000 animators
// (every one blending a door-like clip, or every one running a wiper-like loop) and 200 walkers
// on their paths, with the heap allocations of a steady-state frame.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "kit/path/path_follower.h"

namespace {

// Flips every animator's "open" each half second, so each frame has all of them blending.
class Flipper : public engine::Behaviour {
public:
    std::vector<engine::Animator*> animators;
    int frame = 0;
    void update() override {
        if (++frame % 30 != 0) return;
        bool open = (frame / 30) % 2 == 1;
        for (engine::Animator* a : animators) a->set_bool("open", open);
    }
};

engine::Animator& make_animator(engine::Engine& e, const engine::AnimatorClips& clips) {
    engine::GameObject& o = e.create_object("Door");
    e.create_object("Panel", &o);
    auto& a = o.add_component<engine::Animator>();
    a.set_clips(clips);
    return a;
}

void report(benchmark::State& state, std::uint64_t allocs_before, int count, const char* per) {
    state.counters["allocs_per_frame"] =
        double(bench::allocation_count() - allocs_before) / double(state.iterations());
    state.counters[per] =
        benchmark::Counter(double(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AnimatorBlends(benchmark::State& state) {
    engine::Engine e;
    const int n = int(state.range(0));
    engine::AnimatorClips clips;
    clips.bool_clips = {
        {"open", 0.5f, true, {engine::BlendChannel::rotation("Panel", {0, 90, 0})}}};
    Flipper& flipper = e.create_object("Flipper").add_component<Flipper>();
    for (int i = 0; i < n; ++i) flipper.animators.push_back(&make_animator(e, clips));
    e.run_frames(31);
    std::uint64_t before = bench::allocation_count();
    for (auto _ : state) e.frame();
    report(state, before, n, "ns_per_animator");
}
BENCHMARK(BM_AnimatorBlends)->Arg(1000);

void BM_AnimatorLoops(benchmark::State& state) {
    engine::Engine e;
    const int n = int(state.range(0));
    engine::AnimatorClips clips;
    engine::LoopChannel wipe{{engine::ClipProperty::rotation, "Panel", {}},
                             engine::LoopMotion::oscillate,
                             {0, 0, 1},
                             40,
                             1.2f,
                             0};
    clips.loop_clips = {{"wipe", {wipe}}};
    for (int i = 0; i < n; ++i) make_animator(e, clips);
    e.run_frames(3);
    std::uint64_t before = bench::allocation_count();
    for (auto _ : state) e.frame();
    report(state, before, n, "ns_per_animator");
}
BENCHMARK(BM_AnimatorLoops)->Arg(1000);

// Walkers on a long winding path (a turn every metre), so none reaches its end while measured.
void BM_PathFollowers(benchmark::State& state) {
    engine::Engine e;
    const int n = int(state.range(0));
    engine::GameObject& route = e.create_object("Pick_Waypoint");
    std::vector<engine::Vec3> points;
    for (int i = 0; i < 5000; ++i) points.push_back({float(i % 2), 0, float(i)});
    kit::Path& path = route.add_component<kit::Path>();
    path.set_points(points);
    for (int i = 0; i < n; ++i)
        e.create_object("Man").add_component<kit::PathFollower>().set_path(&path);
    e.run_frames(3);
    std::uint64_t before = bench::allocation_count();
    for (auto _ : state) e.frame();
    report(state, before, n, "ns_per_follower");
}
BENCHMARK(BM_PathFollowers)->Arg(200);

}  // namespace
