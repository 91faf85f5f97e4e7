// Touch points to finger numbers (see finger_slots.h).
#include "engine/platform/finger_slots.h"

#include <algorithm>

namespace engine {

// A known id keeps its number; a new one takes the lowest free slot. Ids 70 and 80 get 1 and 2;
// after 70 lifts, 90 gets 1.
int FingerSlots::touch(std::int64_t id) {
    auto held = std::find(held_.begin(), held_.end(), id);
    if (held != held_.end()) return int(held - held_.begin()) + 1;
    auto free = std::find(held_.begin(), held_.end(), std::nullopt);
    if (free == held_.end()) free = held_.insert(held_.end(), std::nullopt);
    *free = id;
    return int(free - held_.begin()) + 1;
}

int FingerSlots::lift(std::int64_t id) {
    // An id not held takes a slot here and frees it again below.
    const int finger = touch(id);
    held_[std::size_t(finger - 1)].reset();
    return finger;
}

}  // namespace engine
