// The figures of a windowed run for `--stats` and the benchmarks: per frame its time and what the
// backend issued, summarised as medians and a 99th percentile in one line.
#pragma once

#include <string>
#include <vector>

#include "engine/render/render_backend.h"

namespace engine {

class FrameReport {
public:
    void add(double frame_ms, const FrameStats& stats);
    void set_first_frame_ms(double ms) { first_frame_ms_ = ms; }
    void set_peak_memory_mb(double mb) { peak_memory_mb_ = mb; }
    std::size_t frames() const { return frame_ms_.size(); }

    // The value below which `fraction` (0..1) of the values lie, by nearest rank; 0 for none.
    static double percentile(std::vector<double> values, double fraction);

    // stats: frames N, median frame X ms, p99 frame Y ms, draw calls Z, triangles T,
    // submit W ms, first frame F ms, peak memory M MB
    std::string line() const;
    // The median of the engine's own share of the submit time (FrameStats::gather_ms).
    double median_gather_ms() const { return percentile(gather_ms_, 0.5); }

private:
    std::vector<double> frame_ms_, submit_ms_, gather_ms_, draw_calls_, triangles_;
    double first_frame_ms_ = 0, peak_memory_mb_ = 0;
};

}  // namespace engine
