#include "kit/autopilot/route_driver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kKmh = 3.6f;  // km/h per m/s

// Corner speeds by how sharply the route turns.
float corner_kmh(float turn_degrees, float cruise) {
    if (turn_degrees >= 60) return 14;
    if (turn_degrees >= 30) return 22;
    return cruise;
}

// The fastest speed from which the plan can still slow to `target_kmh` in `metres`.
float approach_kmh(float target_kmh, float metres, float deceleration) {
    float v = target_kmh / kKmh;
    return std::sqrt(v * v + 2 * deceleration * std::max(0.0f, metres)) * kKmh;
}

engine::Vec3 right_of(engine::Vec3 forward) {
    return {forward.z, 0, -forward.x};
}

}  // namespace

RouteDriver::RouteDriver(Route route, DriverSettings settings)
    : route_(std::move(route)), settings_(settings) {}

void RouteDriver::locate(engine::Vec3 position, bool anywhere) {
    progress_ = anywhere ? route_.project(position, 0, 0, route_.length())
                         : route_.project(position, progress_, 15, 40);
}

float RouteDriver::planned_kmh(float d) const {
    float a = settings_.deceleration;
    float v = settings_.cruise_kmh;
    // Corners ahead, and the one just passed while the bus is still turning out of it.
    for (float from = std::max(0.0f, d - 15);;) {
        auto [at, turn] = route_.next_corner(from);
        if (turn <= 0 || at > d + 120) break;
        float limit = corner_kmh(turn, settings_.cruise_kmh);
        if (d > at + 6) {
        } else if (d >= at - 8) {
            v = std::min(v, limit);
        } else {
            v = std::min(v, approach_kmh(limit, at - 8 - d, a));
        }
        from = at;
    }
    for (const SpeedLimit& l : limits_) {
        if (d > l.distance + l.after) continue;
        float start = l.distance - l.before;
        v = std::min(v, d >= start ? l.kmh : approach_kmh(l.kmh, start - d, a));
    }
    if (stop_ >= 0) v = std::min(v, approach_kmh(0, stop_ - d, a * 0.8f));
    return v;
}

DriverCommands RouteDriver::step(const VehicleController& vehicle) {
    DriverCommands c;
    const engine::Transform& t = vehicle.transform();
    float speed = vehicle.forward_speed_kmh();

    // Steering: pure pursuit of a point `lookahead` metres on, in the right-hand lane.
    float lookahead = std::clamp(settings_.min_lookahead + 0.35f * std::abs(speed) / kKmh * 2,
                                 settings_.min_lookahead, settings_.max_lookahead);
    float aim = progress_ + lookahead;
    engine::Vec3 target = route_.at(aim) + right_of(route_.direction(aim)) * settings_.lane_offset;
    engine::Vec3 local = t.rotation().conjugate() * (target - t.position());
    float alpha = std::atan2(local.x, local.z);
    float distance = std::max(1.0f, std::hypot(local.x, local.z));
    float wheel = std::atan(2 * settings_.wheelbase * std::sin(alpha) / distance) * 180 / kPi;
    float lock = std::max(1.0f, vehicle.steer_lock_at(std::abs(speed)));
    c.steer = std::clamp(wheel / lock, -1.0f, 1.0f);

    // Speed: toward the plan, braking only while moving (a brake held at a standstill would
    // swap the gear), and the handbrake to stand.
    float want = planned_kmh(progress_);
    bool at_stop = stop_ >= 0 && progress_ >= stop_ - 1.0f;
    if (at_stop || want < 0.5f) {
        if (speed > 2)
            c.brake = 1;
        else
            c.handbrake = true;
        return c;
    }
    float error = want - speed;
    if (error > 0)
        c.throttle = std::clamp(error / 8, 0.0f, 1.0f);
    else if (error < -1.5f && speed > 2)
        c.brake = std::clamp(-error / 12, 0.0f, 1.0f);
    return c;
}

void GamepadFeed::apply(std::vector<engine::PlatformEvent>& out, const DriverCommands& c) {
    using T = engine::PlatformEvent::Type;
    // The game rescales past the dead zone: v = (|x| - dz) / (1 - dz), so x = dz + v (1 - dz).
    auto past_zone = [this](float v) {
        return v == 0 ? 0.0f : std::copysign(dead_zone_ + std::abs(v) * (1 - dead_zone_), v);
    };
    auto axis = [&](engine::GamepadAxis a, float now, float before) {
        if (connected_ && now == before) return;
        engine::PlatformEvent e;
        e.type = T::gamepad_axis;
        e.axis = a;
        e.value = past_zone(now);
        out.push_back(e);
    };
    if (!connected_) {
        engine::PlatformEvent e;
        e.type = T::gamepad_connected;
        e.down = true;
        out.push_back(e);
    }
    axis(engine::GamepadAxis::left_x, c.steer, sent_.steer);
    axis(engine::GamepadAxis::right_trigger, c.throttle, sent_.throttle);
    axis(engine::GamepadAxis::left_trigger, c.brake, sent_.brake);
    if (!connected_ || c.handbrake != sent_.handbrake) {
        engine::PlatformEvent e;
        e.type = T::gamepad_button;
        e.button = engine::GamepadButton::south;
        e.down = c.handbrake;
        out.push_back(e);
    }
    connected_ = true;
    sent_ = c;
}

}  // namespace kit
