// Timeline playback: resolving track targets and posing them at the current time.
#include "engine/anim/timeline.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {

namespace {

// Needs at least one key, in time order: apply() skips tracks without keys and set_tracks() does
// the sorting.
void pose_at(const std::vector<PoseKey>& keys, float t, Transform& target) {
    // Finds the first key strictly later than t. Between two keys this gives a.time <= t < b.time,
    // so the division below never has a zero divisor, even where keys share a time.
    auto later = std::upper_bound(keys.begin(), keys.end(), t,
                                  [](float time, const PoseKey& k) { return time < k.time; });
    if (later == keys.begin() || later == keys.end()) {
        const PoseKey& k = later == keys.begin() ? keys.front() : keys.back();
        target.set_local_position(k.position);
        target.set_local_rotation(k.rotation);
        return;
    }
    const PoseKey& a = *(later - 1);
    const PoseKey& b = *later;
    // Keys at 2 s and 6 s with t = 3 give u = 0.25.
    float u = (t - a.time) / (b.time - a.time);
    target.set_local_position(lerp(a.position, b.position, u));
    target.set_local_rotation(slerp(a.rotation, b.rotation, u));
}

}  // namespace

void Timeline::set_tracks(std::vector<TimelineTrack> tracks) {
    tracks_ = std::move(tracks);
    duration_ticks_ = 0;
    for (TimelineTrack& track : tracks_) {
        // The stable sort keeps keys of equal time in their given order; at that exact time the
        // last of them is the pose used, which makes a hard cut possible.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const PoseKey& a, const PoseKey& b) { return a.time < b.time; });
        if (!track.keys.empty())
            duration_ticks_ =
                std::max(duration_ticks_, seconds_to_ticks(double(track.keys.back().time)));
    }
    // targets_ runs parallel to tracks_, so new tracks must be resolved again before the next
    // apply().
    resolved_ = false;
    ticks_ = 0;
    if (is_active_and_enabled()) apply();
}

double Timeline::duration() const {
    return ticks_to_seconds(duration_ticks_);
}

double Timeline::time() const {
    return ticks_to_seconds(ticks_);
}

bool Timeline::playing() const {
    return is_active_and_enabled() && ticks_ < duration_ticks_;
}

void Timeline::on_enable() {
    // The first pose is applied at once, without waiting for an update.
    ticks_ = 0;
    apply();
}

void Timeline::update() {
    // Once the end is reached nothing is written any more, so other code can move the objects
    // afterwards.
    if (ticks_ >= duration_ticks_) return;
    // Capping at the duration makes the final apply() land on the last keys however long the frame
    // was.
    ticks_ = std::min(ticks_ + seconds_to_ticks(engine().time().delta_time()), duration_ticks_);
    apply();
}

void Timeline::resolve() {
    resolved_ = true;
    targets_.clear();
    for (const TimelineTrack& track : tracks_) {
        Ref<GameObject> target = track.target;
        // raw() tells a target that was never set from one that was set and is gone; only the
        // former is looked up by path.
        if (!track.target.raw())
            if (Transform* t = transform().find(track.object)) target = &t->game_object();
        if (!target)
            log_warning("anim: " + describe() +
                        (track.target.raw() ? std::string(": a track's target is gone")
                                            : " has no object '" + track.object + "' for a track") +
                        "; the track is skipped");
        // An empty target is stored as well, to keep the indices in step with tracks_.
        targets_.push_back(target);
    }
}

void Timeline::apply() {
    if (!resolved_) resolve();
    float t = float(ticks_to_seconds(ticks_));
    // The reference is tested on every pass because a target can disappear after it was resolved.
    for (std::size_t i = 0; i < tracks_.size(); ++i)
        if (targets_[i] && !tracks_[i].keys.empty())
            pose_at(tracks_[i].keys, t, targets_[i]->transform());
}

REGISTER_CLASS(Timeline, "Timeline") {}

}  // namespace engine
