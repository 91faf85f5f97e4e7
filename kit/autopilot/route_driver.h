// The autopilot's driver: follows a Route with a vehicle's own controls. Steering is pure pursuit
// of a point ahead on the route, kept `lane_offset` metres to the right of its centre line; the
// speed plan cruises, slows for corners and for the speed limits it is given (barriers, a toll
// plaza), and comes to a standstill at a stop point (a pick-up or drop-off volume). It only
// answers DriverCommands; feeding them to the game's inputs is GamepadFeed's job.
#pragma once

#include <vector>

#include "engine/platform/platform.h"
#include "kit/autopilot/route.h"
#include "kit/vehicle/driver_input.h"
#include "kit/vehicle/vehicle_controller.h"

namespace kit {

// At most `kmh` from `before` metres ahead of `distance` to `after` metres past it.
struct SpeedLimit {
    float distance = 0;
    float kmh = 0;
    float before = 10, after = 10;
};

struct DriverSettings {
    float cruise_kmh = 40;
    float lane_offset = 2.0f;                     // right of the centre line, metres
    float wheelbase = 6.0f;                       // metres between the axles
    float deceleration = 1.6f;                    // m/s² the speed plan brakes with
    float min_lookahead = 7, max_lookahead = 22;  // metres
};

class RouteDriver {
public:
    RouteDriver(Route route, DriverSettings settings = {});

    void set_limits(std::vector<SpeedLimit> limits) { limits_ = std::move(limits); }
    // Come to a standstill at this distance along the route; a negative value drives on.
    void set_stop(float distance) { stop_ = distance; }
    float stop() const { return stop_; }
    // Follows the vehicle's position along the route from where it was last seen.
    void locate(engine::Vec3 position, bool anywhere = false);
    float progress() const { return progress_; }
    const Route& route() const { return route_; }

    // What to do now, for a vehicle standing where `locate` last saw it.
    DriverCommands step(const VehicleController& vehicle);
    // The speed the plan wants at a distance along the route, km/h.
    float planned_kmh(float distance) const;

private:
    Route route_;
    DriverSettings settings_;
    std::vector<SpeedLimit> limits_;
    float stop_ = -1;
    float progress_ = 0;
};

// Turns driver commands into the events a player's gamepad sends: the stick and the triggers are
// set past the game's dead zone so the game reads exactly the commanded values. Only changes are
// sent, as a pad reports them.
class GamepadFeed {
public:
    explicit GamepadFeed(float dead_zone = 0.15f) : dead_zone_(dead_zone) {}
    void apply(std::vector<engine::PlatformEvent>& out, const DriverCommands& commands);
    void release(std::vector<engine::PlatformEvent>& out) { apply(out, {}); }

private:
    float dead_zone_;
    bool connected_ = false;
    DriverCommands sent_;
};

}  // namespace kit
