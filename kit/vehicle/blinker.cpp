#include "kit/vehicle/blinker.h"

#include <cmath>

#include "engine/core/engine.h"

namespace kit {

float Blinker::cycle() const {
    if (relay && !relay->clip.empty()) return float(relay->clip.length());
    return period;
}

void Blinker::show(bool lit) {
    lit_ = lit;
    for (engine::Transform* lamp : game_object().transform().children())
        lamp->game_object().set_active(lit);
}

void Blinker::on_enable() {
    since_ = 0;
    show(true);
    if (relay && !relay->clip.empty()) {
        relay->loop = true;
        relay->play();
    }
}

// The lamps show the state at the start of the frame's stretch, the stretch the relay's sound
// of that moment is heard in.
void Blinker::update() {
    float p = cycle();
    bool lit = p <= 0 || std::fmod(since_, double(p)) < double(p) / 2;
    if (lit != lit_) show(lit);
    since_ += engine().time().unscaled_delta_time();
}

void Blinker::on_disable() {
    if (relay) relay->stop();
    show(true);
}

void Blinker::bind(engine::ClassBuilder<Blinker>& b) {
    b.field("relay", &Blinker::relay).field("period", &Blinker::period);
}

REGISTER_CLASS(Blinker, "Blinker") {
    Blinker::bind(b);
}

}  // namespace kit
