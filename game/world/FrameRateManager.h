// The frame pacer: holds the game at `TargetFrameRate` frames per second on a fixed schedule by
// sleeping (to 10 ms before the next frame is due) and then spinning at the end of every frame.
// The engine's own frame cap is lifted to `MaxRate` and vertical sync switched off, so this is
// the only pacing. It reads the clock service: on a virtual clock it keeps its schedule but never
// waits. A target of 0 or less does not pace; after a stall (a scene load, the game in the
// background) the schedule starts again from now instead of racing to catch up.
#pragma once

#include "engine/core/registry.h"

namespace game {

class FrameRateManager : public engine::Behaviour {
public:
    int MaxRate = 9999;
    float TargetFrameRate = 60;
    float CurrentFrameTime = 0;

    void awake() override;

    engine::Sequence pace();

private:
    double now() const;
    void wait_until_due();
    double schedule_ = 0;  // CurrentFrameTime at full precision
};

}  // namespace game
