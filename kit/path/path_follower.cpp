// The path follower: beginning a walk, stepping it each frame, and the end of the path.
#include "kit/path/path_follower.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace kit {

// Only marks the walk as pending; begin() reads the waypoints in the next update(). A listener
// calling this from finish() changes state_, which is how the end action gets cancelled.
void PathFollower::set_path(Path* path) {
    path_ = path;
    state_ = path ? State::pending : State::idle;
}

void PathFollower::update() {
    // A walk that begins here also takes its first step in the same update, so the figure is first
    // drawn one step past the first point.
    if (state_ == State::pending) begin();
    if (state_ != State::walking) return;
    // A negative speed counts as standing still.
    cursor_.advance(double(std::max(0.0f, speed)) * double(engine().time().delta_time()));
    transform().set_position(cursor_.position());
    face_heading(transform(), cursor_.heading());
    // Checked after the figure is moved, so listeners find it standing on the last point. A path
    // of one point begins and finishes in one update.
    if (cursor_.at_end()) finish();
}

void PathFollower::begin() {
    // Set first, so both early returns leave the follower idle and the warning is not repeated
    // each frame.
    state_ = State::idle;
    if (!path_) return;
    std::vector<engine::Vec3> points = path_->world_points();
    if (points.empty()) {
        engine::log_warning("path: " + describe() + " was given " + path_->describe() +
                            ", which has no waypoints; the figure stays where it is");
        return;
    }
    cursor_.reset(std::move(points), false);
    state_ = State::walking;
}

void PathFollower::finish() {
    state_ = State::finished;
    // A listener may add listeners; those hear the next end.
    std::vector<EndListener> listeners = listeners_;
    for (EndListener& listener : listeners)
        engine::guarded("path: end-of-path listener of " + describe(), [&] { listener(*this); });
    // A listener may have assigned another path (pending), cleared it (idle) or destroyed the
    // figure; in each case the end action no longer applies.
    if (state_ != State::finished || !alive()) return;
    switch (at_end) {
        case PathEnd::stay:
            break;
        case PathEnd::hide:
            game_object().set_active(false);
            break;
        case PathEnd::destroy:
            engine().destroy(game_object());
            break;
    }
}

REGISTER_CLASS(PathFollower, "PathFollower") {
    b.field("speed", &PathFollower::speed);
}

}  // namespace kit
