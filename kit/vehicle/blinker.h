// Blinker: a group of indicator lamps that flashes while the group is shown - its lamps (the
// group's children) lit for the first half of each period, dark for the second - with the relay's
// tick and tock on `relay`, a loop of one period started with the group, so lamps and sound keep
// step. The period is the relay clip's length (or `period` without one). Time is unscaled, as the
// sound's. Hidden, the group's lamps are left lit for the next time it is shown.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace kit {

class Blinker final : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> relay;  // optional
    float period = 0.75f;                    // seconds, without a relay clip

    // Whether the lamps are lit now.
    bool lit() const { return lit_; }

    void on_enable() override;
    void update() override;
    void on_disable() override;

    static void bind(engine::ClassBuilder<Blinker>& b);

private:
    float cycle() const;
    void show(bool lit);

    double since_ = 0;  // unscaled seconds since the group was shown
    bool lit_ = true;
};

}  // namespace kit
