// The path follower of a walker figure: once enabled, it walks its object along its assigned
// path at `speed`, facing the way it goes, and at the path's end tells its listeners and then
// stays, hides or destroys the figure. Movement is on scaled time: a paused game (time scale 0)
// freezes it, and so does disabling the follower, which walks on from there when enabled again.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "kit/path/path.h"
#include "kit/path/path_cursor.h"

namespace kit {

// What a follower does with its figure at the end of the path.
enum class PathEnd { stay, hide, destroy };

class PathFollower : public engine::Behaviour {
public:
    float speed = 1.4f;  // metres per scaled second
    PathEnd at_end = PathEnd::stay;

    using EndListener = std::function<void(PathFollower&)>;

    // Assigns a path and starts over from its first point: at its next update (while enabled
    // and active) the figure is placed there and walks on. The waypoints are read at that
    // moment. nullptr stops the figure where it stands.
    void set_path(Path* path);
    Path* path() const { return path_.get(); }

    // A walk is under way or about to begin.
    bool walking() const { return state_ == State::pending || state_ == State::walking; }
    // The figure has reached the end of the path it was last given.
    bool finished() const { return state_ == State::finished; }

    // Called once each time the figure reaches the end, before the end action. A listener that
    // assigns a new path cancels the end action: the figure walks the new path instead.
    void add_end_listener(EndListener listener) { listeners_.push_back(std::move(listener)); }

    void update() override;

private:
    enum class State { idle, pending, walking, finished };

    void begin();
    void finish();

    engine::Ref<Path> path_;
    PathCursor cursor_;
    State state_ = State::idle;
    std::vector<EndListener> listeners_;
};

}  // namespace kit
