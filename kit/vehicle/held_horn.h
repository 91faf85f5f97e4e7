// HeldHorn: a horn that sounds for as long as the driver holds it - its on-screen button under a
// finger or the mouse, its key or its pad button down - and stops when let go. A tap (the
// button's click, a key's press) sounds it for at least `shortest` seconds. The clip on `source`
// loops while it sounds; it swells in over a frame and, let go, dies away over a frame before it
// stops, so neither edge clicks. Times are unscaled: the horn ignores a slowed game.
#pragma once

#include <optional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/ui/widget.h"

namespace kit {

class HeldHorn final : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> source;
    std::string button;  // the horn button's object name, looked up as the horn starts
    std::optional<engine::Key> key;
    std::optional<engine::GamepadButton> pad;
    float volume = 1;
    float shortest = 0.4f;  // seconds

    // A tap: the horn sounds now, for at least `shortest` from its start.
    void toot();
    // Whether it sounds (dying away included).
    bool sounding() const { return sounding_; }

    void start() override;
    void update() override;
    void on_disable() override;

    static void bind(engine::ClassBuilder<HeldHorn>& b);

private:
    bool held();
    void catch_up();
    void sound();  // starts the clip, silent at first

    engine::Ref<engine::ui::Widget> widget_;
    bool sounding_ = false, releasing_ = false;
    double started_ = 0, until_ = 0;  // unscaled seconds
};

}  // namespace kit
