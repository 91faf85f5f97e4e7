// A timeline: an authored cutscene track that poses objects over time. It plays while its
// object is active (and it is enabled), from the start each time it becomes so, on scaled time,
// and holds the last pose once its duration has passed. Levels switch their cutscenes on and
// off by activating the timeline's object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

// A local pose (relative to the target's parent) at `time` seconds into the timeline.
struct PoseKey {
    float time = 0;
    Vec3 position;
    Quat rotation;
};

// Between two keys the position moves linearly and the rotation spherically; before the first
// key the target holds the first pose, after the last the last.
struct TimelineTrack {
    std::string object;      // path of a descendant of the timeline's object; "" is that object
    Ref<GameObject> target;  // when set, posed instead of `object` (something outside the tree)
    std::vector<PoseKey> keys;
};

class Timeline : public Behaviour {
public:
    // Replaces the tracks (their keys are put in time order) and starts over from time 0.
    void set_tracks(std::vector<TimelineTrack> tracks);
    const std::vector<TimelineTrack>& tracks() const { return tracks_; }

    // The time of the latest key of any track, in seconds.
    double duration() const;
    // Seconds into the current play.
    double time() const;
    // Active, enabled and not yet at its end.
    bool playing() const;

    void on_enable() override;
    void update() override;

private:
    void resolve();
    void apply();

    std::vector<TimelineTrack> tracks_;
    std::vector<Ref<GameObject>> targets_;  // per track; empty when it resolved to nothing
    std::int64_t ticks_ = 0;
    std::int64_t duration_ticks_ = 0;
    bool resolved_ = false;
};

}  // namespace engine
