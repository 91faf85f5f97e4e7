/*
 * Stores only the start tick of a burst; whether it is playing and how long it has run are worked
 * out from the scaled clock at each query, so no per-frame update is needed.
 */
#include "engine/render/particle_burst.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {

void ParticleBurst::play() {
    if (!alive() || !enabled() || !game_object().active_in_hierarchy()) {
        log_warning("render: " + describe() + " is disabled or inactive; play is ignored");
        return;
    }
    started_at_ = engine().time().scaled_ticks();
    // A negative count adds nothing, so the total cannot fall.
    emitted_ += std::max(count, 0);
}

void ParticleBurst::stop() {
    started_at_ = -1;
}

bool ParticleBurst::is_playing() const {
    // The comparison is strict: on the tick the duration is reached, the burst is already over.
    return started_at_ >= 0 &&
           engine().time().scaled_ticks() - started_at_ < seconds_to_ticks(duration);
}

float ParticleBurst::elapsed() const {
    if (!is_playing()) return -1;
    return float(ticks_to_seconds(engine().time().scaled_ticks() - started_at_));
}

REGISTER_CLASS(ParticleBurst, "ParticleBurst") {
    b.field("count", &ParticleBurst::count).field("duration", &ParticleBurst::duration);
    b.command("play", &ParticleBurst::play).command("stop", &ParticleBurst::stop);
}

}  // namespace engine
