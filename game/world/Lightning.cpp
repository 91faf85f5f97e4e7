/*
 * Runs a storm as one endless sequence that on_enable() starts and on_disable() stops. Each round
 * waits in the dark, lights the flash, calls thunder() while it is still lit, holds it a moment
 * longer and puts it out.
 */
#include "game/world/Lightning.h"

#include "engine/core/engine.h"

namespace game {

namespace {

// How long the flash is lit before its thunder.
constexpr float kFlashMin = 0.25f, kFlashMax = 2;

}  // namespace

void Lightning::on_enable() {
    start_sequence(storm(), "storm");
}

void Lightning::on_disable() {
    stop_all_sequences();
    // The stopped sequence can no longer reach its own switch-off, so a flash caught midway is put
    // out here.
    if (lightning) lightning->set_active(false);
}

engine::Sequence Lightning::storm() {
    engine::Random& random = engine().random();
    for (;;) {
        co_await engine::wait_seconds(random.range(offMin, offMax));
        lightning->set_active(true);
        co_await engine::wait_seconds(random.range(kFlashMin, kFlashMax));
        thunder();
        // The flash outlasts the start of the clap by this short wait, 0.05 to 0.1 s by default.
        co_await engine::wait_seconds(random.range(onMin, onMax));
        lightning->set_active(false);
    }
}

// A storm without thunder clips flashes in silence.
void Lightning::thunder() {
    if (Thunder.empty()) return;
    // The index is used unchecked, so this relies on the integer range leaving out its upper end.
    int clip = engine().random().range(0, int(Thunder.size()));
    if (auto* source = game_object().get_component<engine::AudioSource>())
        source->play_one_shot(Thunder[std::size_t(clip)]);
}

REGISTER_CLASS(Lightning, "Lightning") {
    b.field("offMin", &Lightning::offMin)
        .field("offMax", &Lightning::offMax)
        .field("onMin", &Lightning::onMin)
        .field("onMax", &Lightning::onMax)
        .field("lightning", &Lightning::lightning);
    b.sequence("storm", &Lightning::storm);
}

}  // namespace game
