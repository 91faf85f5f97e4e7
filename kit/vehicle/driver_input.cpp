/*
 * Turns keys, gamepad and further sources into one DriverCommands per read, with merge keeping the
 * stronger request of each kind. Keyboard steering ramps through key_steer_, which persists
 * between calls and advances one fixed step per read(), so reading more or less often changes how
 * fast it turns.
 */
#include "kit/vehicle/driver_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace kit {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;

DriverCommands merge(const DriverCommands& a, const DriverCommands& b) {
    DriverCommands out;
    out.throttle = std::max(a.throttle, b.throttle);
    out.brake = std::max(a.brake, b.brake);
    // On equal strength a wins: keys at full lock beat an opposite full stick.
    out.steer = std::abs(b.steer) > std::abs(a.steer) ? b.steer : a.steer;
    out.handbrake = a.handbrake || b.handbrake;
    return out;
}

float apply_dead_zone(float value, float dead_zone) {
    float magnitude = std::abs(value);
    if (magnitude <= dead_zone || dead_zone >= 1) return 0;
    // Rescaled so output grows from 0 at the zone's edge without a jump: zone 0.2, value 0.6 gives
    // 0.4 / 0.8 = 0.5.
    float scaled = std::min(1.0f, (magnitude - dead_zone) / (1 - dead_zone));
    return std::copysign(scaled, value);
}

DriverCommands KeyboardGamepadInput::read() {
    const engine::Input& in = input_;
    DriverCommands keys;
    keys.throttle = in.key(Key::w) || in.key(Key::up) ? 1.0f : 0.0f;
    keys.brake = in.key(Key::s) || in.key(Key::down) ? 1.0f : 0.0f;
    float right = in.key(Key::d) || in.key(Key::right) ? 1.0f : 0.0f;
    float left = in.key(Key::a) || in.key(Key::left) ? 1.0f : 0.0f;
    float wish = right - left;
    // Releasing, holding both keys or reversing drops the ramp to centre at once; a new direction
    // builds from 0.
    if (wish == 0 || wish * key_steer_ < 0) key_steer_ = 0;
    const float step = float(engine::ticks_to_seconds(engine::kFixedStepTicks)) / kKeySteerTime;
    key_steer_ = std::clamp(key_steer_ + wish * step, -1.0f, 1.0f);
    keys.steer = key_steer_;
    keys.handbrake = in.key(Key::space);
    if (!in.gamepad_connected()) return keys;
    DriverCommands pad;
    pad.throttle = apply_dead_zone(in.axis(GamepadAxis::right_trigger), dead_zone_);
    pad.brake = apply_dead_zone(in.axis(GamepadAxis::left_trigger), dead_zone_);
    pad.steer = apply_dead_zone(in.axis(GamepadAxis::left_x), dead_zone_);
    pad.handbrake = in.button(GamepadButton::south);
    return merge(keys, pad);
}

DriverCommands MixedInput::read() {
    DriverCommands out;
    for (auto& source : sources_) out = merge(out, source->read());
    return out;
}

}  // namespace kit
