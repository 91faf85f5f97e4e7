// Moving along a polyline of waypoints, and facing the way of travel.
#include "kit/path/path_cursor.h"

#include <cmath>

namespace kit {

void PathCursor::reset(std::vector<engine::Vec3> points, bool loop) {
    points_ = std::move(points);
    // A loop needs two points. A single point is treated as an open path even when a loop is asked
    // for, and so has ended at once.
    loop_ = loop && points_.size() > 1;
    segment_ = 0;
    along_ = 0;
    ended_ = !loop_ && points_.size() == 1;
    lap_ = 0;
    // next() wraps the last index to 0, so this sum includes the closing segment.
    if (loop_)
        for (std::size_t i = 0; i < points_.size(); ++i) lap_ += segment_length(i);
}

double PathCursor::segment_length(std::size_t i) const {
    return double(distance(points_[i], points_[next(i)]));
}

void PathCursor::advance(double metres) {
    if (ended_ || points_.size() < 2 || !(metres > 0)) return;
    if (loop_) {
        // A lap of no length goes nowhere; whole laps change nothing.
        if (!(lap_ > 0)) return;
        // The whole laps are dropped first, so the loop below stays short however large the step:
        // on a 10 m lap, 23 m becomes 3.
        metres = std::fmod(metres, lap_);
    }
    along_ += metres;
    for (;;) {
        double length = segment_length(segment_);
        // The strict comparison also steps over segments of no length.
        if (along_ < length) return;
        // The last segment of an open path starts at the second-to-last point. segment_ stays on
        // it, so heading() still has a direction after the end.
        if (!loop_ && segment_ + 2 == points_.size()) {
            along_ = length;
            ended_ = true;
            return;
        }
        along_ -= length;
        segment_ = next(segment_);
    }
}

engine::Vec3 PathCursor::position() const {
    // Gives the last point exactly, without the rounding of an interpolation.
    if (ended_) return points_.back();
    if (points_.size() < 2) return points_.front();
    engine::Vec3 a = points_[segment_], b = points_[next(segment_)];
    double length = segment_length(segment_);
    return length > 0 ? lerp(a, b, float(along_ / length)) : a;
}

engine::Vec3 PathCursor::heading() const {
    if (points_.size() < 2) return {};
    return (points_[next(segment_)] - points_[segment_]).normalized();
}

void face_heading(engine::Transform& object, engine::Vec3 heading) {
    engine::Vec3 flat{heading.x, 0, heading.z};
    if (flat.length() < 1e-4f) return;
    object.set_rotation(engine::Quat::look_rotation(flat));
}

}  // namespace kit
