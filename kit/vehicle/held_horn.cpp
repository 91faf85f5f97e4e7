#include "kit/vehicle/held_horn.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

namespace kit {

namespace {

double now(const engine::Engine& e) {
    return engine::ticks_to_seconds(e.time().unscaled_ticks());
}

}  // namespace

void HeldHorn::start() {
    // The button may be hidden (in a closed drawer), so the search takes inactive objects too.
    engine().for_each_object([&](engine::GameObject& o) {
        if (!widget_ && !button.empty() && o.name() == button)
            widget_ = o.get_component<engine::ui::Button>();
    });
}

bool HeldHorn::held() {
    engine::Engine& e = engine();
    const auto& input = e.system<engine::Input>();
    if (key && input.key(*key)) return true;
    if (pad && input.button(*pad)) return true;
    return widget_ && widget_->is_active_and_enabled() &&
           e.system<engine::ui::UiSystem>().is_pressed(*widget_);
}

void HeldHorn::sound() {
    if (!source || source->clip.empty()) return;
    source->loop = true;
    source->volume = 0;  // swells in over the next frame's stretch
    source->play();
    sounding_ = source->is_playing();
    releasing_ = false;
    started_ = now(engine());
}

// Another hand may have stopped the source (a level's pause, a test): then it no longer sounds.
// Only a tap asks: the query mixes the sound up to now, which in every frame's update would hold
// a new volume back by a frame.
void HeldHorn::catch_up() {
    if (sounding_ && !(source && source->is_playing())) sounding_ = releasing_ = false;
}

void HeldHorn::toot() {
    catch_up();
    if (!sounding_ || releasing_) sound();
    until_ = std::max(until_, started_ + double(shortest));
}

void HeldHorn::update() {
    if (!source) return;
    bool wanted = held() || now(engine()) < until_;
    if (wanted && (!sounding_ || releasing_)) {
        sound();
        until_ = 0;
    } else if (wanted) {
        source->volume = volume;
    } else if (sounding_ && !releasing_) {
        source->volume = 0;  // dies away over this frame's stretch
        releasing_ = true;
    } else if (releasing_) {
        source->stop();
        sounding_ = releasing_ = false;
    }
}

void HeldHorn::on_disable() {
    if (source && sounding_) source->stop();
    sounding_ = releasing_ = false;
    until_ = 0;
}

void HeldHorn::bind(engine::ClassBuilder<HeldHorn>& b) {
    b.field("source", &HeldHorn::source)
        .field("button", &HeldHorn::button)
        .field("volume", &HeldHorn::volume)
        .field("shortest", &HeldHorn::shortest);
    b.command("toot", &HeldHorn::toot);
}

REGISTER_CLASS(HeldHorn, "HeldHorn") {
    HeldHorn::bind(b);
}

}  // namespace kit
