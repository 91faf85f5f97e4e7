// Driver input: what the driver asks of a vehicle, as one small interface. A vehicle reads one
// DriverInput each physics step; the keyboard and gamepad mapping below is the default, the
// on-screen controls (touch buttons, steering wheel) implement the same interface, and MixedInput
// lets several sources drive at once. Depends on engine/input only.
//
// Contract: throttle and brake are 0…1, steer is -1 (full left) … 1 (full right); the vehicle
// smooths and limits them (steering lock, ramp rates), so sources report raw wishes. The one
// exception is a steering key, which can only say "full" or "nothing": its source turns a held
// key into a steer that grows with the time held, so a tap turns a little and a hold a lot.
#pragma once

#include <memory>
#include <vector>

#include "engine/input/input.h"

namespace kit {

struct DriverCommands {
    float throttle = 0;
    float brake = 0;
    float steer = 0;
    bool handbrake = false;
    bool operator==(const DriverCommands&) const = default;
};

// The stronger wish of two sources on each control (steer: the one turned further).
DriverCommands merge(const DriverCommands& a, const DriverCommands& b);

// 0 inside the dead zone, then rescaled so that the edge of the zone is 0 and full travel is 1.
float apply_dead_zone(float value, float dead_zone);

class DriverInput {
public:
    virtual ~DriverInput() = default;
    virtual DriverCommands read() = 0;
};

// Keyboard: W/Up throttle, S/Down brake (held at a standstill: the reverse gear), A/Left and
// D/Right steer, Space handbrake. Gamepad (when connected): right trigger throttle, left trigger
// brake, left stick x steers, south button handbrake; sticks and triggers go through the dead
// zone. A steering key held steers from the middle to full in kKeySteerTime; let go, or the
// other key pressed, the key's steer starts again from the middle (the vehicle centres its
// wheels at its own rate). Read once per fixed step, as a vehicle does.
class KeyboardGamepadInput final : public DriverInput {
public:
    static constexpr float kKeySteerTime = 0.8f;  // seconds from the middle to full

    explicit KeyboardGamepadInput(const engine::Input& input, float dead_zone = 0.15f)
        : input_(input), dead_zone_(dead_zone) {}
    DriverCommands read() override;
    float dead_zone() const { return dead_zone_; }
    void set_dead_zone(float dead_zone) { dead_zone_ = dead_zone; }

private:
    const engine::Input& input_;
    float dead_zone_;
    float key_steer_ = 0;  // the steering keys' steer so far, -1…1
};

// Commands set by code: tests, scenarios, the autopilot, and the on-screen controls' buttons.
class HeldInput final : public DriverInput {
public:
    DriverCommands commands;
    DriverCommands read() override { return commands; }
};

// Several sources at once, merged control by control.
class MixedInput final : public DriverInput {
public:
    void add(std::shared_ptr<DriverInput> source) { sources_.push_back(std::move(source)); }
    DriverCommands read() override;

private:
    std::vector<std::shared_ptr<DriverInput>> sources_;
};

}  // namespace kit
