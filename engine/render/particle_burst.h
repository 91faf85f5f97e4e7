// A particle burst: play() emits `count` particles at once, which live for `duration` seconds of
// scaled time (they freeze while the time scale is 0). The burst reads as playing until then;
// playing again restarts it, and stop() or disabling the behaviour ends it at once.
#pragma once

#include <cstdint>

#include "engine/core/object.h"

namespace engine {

class ParticleBurst final : public Behaviour {
public:
    int count = 30;
    float duration = 1;

    void play();
    void stop();
    bool is_playing() const;
    // Seconds of scaled time since the running burst started; negative when none is playing.
    float elapsed() const;
    // Particles emitted since the behaviour was made, over every burst.
    std::int64_t emitted() const { return emitted_; }

    void on_disable() override { stop(); }

private:
    std::int64_t started_at_ = -1;  // scaled ticks of the running burst, -1 for none
    std::int64_t emitted_ = 0;
};

}  // namespace engine
