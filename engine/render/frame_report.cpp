/*
 * Gathers per-frame samples and reduces them to nearest-rank percentiles for a one-line summary.
 * Each added frame appends one value to every vector, so they stay equally long, and reading a
 * summary leaves them unchanged.
 */
#include "engine/render/frame_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

void FrameReport::add(double frame_ms, const FrameStats& stats) {
    frame_ms_.push_back(frame_ms);
    submit_ms_.push_back(stats.submit_ms);
    gather_ms_.push_back(stats.gather_ms);
    draw_calls_.push_back(double(stats.draw_calls));
    triangles_.push_back(double(stats.triangles));
}

// Takes its values by copy, so the sort leaves the stored frame order alone.
double FrameReport::percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // For 4 values, 0.5 gives rank 2, index 1: the lower middle value, not an average.
    double rank = std::ceil(std::clamp(fraction, 0.0, 1.0) * double(values.size()));
    std::size_t i = rank < 1 ? 0 : std::size_t(rank) - 1;
    return values[std::min(i, values.size() - 1)];
}

std::string FrameReport::line() const {
    char out[256];
    std::snprintf(out, sizeof out,
                  "stats: frames %zu, median frame %.2f ms, p99 frame %.2f ms, draw calls %.0f, "
                  "triangles %.0f, submit %.3f ms, first frame %.0f ms, peak memory %.0f MB",
                  frame_ms_.size(), percentile(frame_ms_, 0.5), percentile(frame_ms_, 0.99),
                  percentile(draw_calls_, 0.5), percentile(triangles_, 0.5),
                  percentile(submit_ms_, 0.5), first_frame_ms_, peak_memory_mb_);
    return out;
}

}  // namespace engine
