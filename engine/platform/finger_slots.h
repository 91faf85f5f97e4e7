// Finger numbers for a platform's touch points: each touch, from its start to its release, is
// numbered with the smallest number from 1 up that no other held touch has (0 is the mouse), so
// numbers stay small and a lifted finger's number is free for the next touch. Both window
// backends number their touches with it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class FingerSlots {
public:
    // The number of a touch that starts (a touch already held keeps its number).
    int touch(std::int64_t id);
    // The number of a held touch that moves; a touch not seen start gets one as it would.
    int find(std::int64_t id) { return touch(id); }
    // The number of a touch that ends, which is free again afterwards.
    int lift(std::int64_t id);

private:
    std::vector<std::optional<std::int64_t>> held_;  // entry n - 1: the touch numbered n
};

}  // namespace engine
