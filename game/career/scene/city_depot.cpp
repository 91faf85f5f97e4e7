// The depot the first level's bus leaves from: a gate across its lane that swings up as the bus
// reaches it and down behind it, and the depot's guard, who turns to watch the camera.
#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "game/career/scene/city_build.h"
#include "game/career/scene/city_look.h"
#include "game/world/Gateopen.h"
#include "game/world/LookAtCamera.h"

namespace game::city {

namespace {

constexpr int kDepotLevel = 0;
constexpr float kGateAt = 62;  // metres along the level's route, past its first announcement
constexpr float kGateSensorAhead = 12;
constexpr float kGateOpenDegrees = 80;
constexpr float kGateSeconds = 1.2f;

}  // namespace

// The depot the first level's bus leaves from: a gate across its lane that swings up as the bus
// reaches it and down behind it, and the depot's guard, who turns to watch the camera.
void build_depot_gate(Build& b, GameObject& root) {
    const LevelLayout* layout = b.map.level(kDepotLevel);
    if (!layout || layout->route.size() < 2) return;
    Route route(layout->route, b.map);
    RoutePoint p = route.at(kGateAt);
    float half = p.width / 2;
    GameObject& gate = make(b.e, "Depot_Gate", &root, p.position, facing(p.forward));
    box_prop(b, "Post", gate, {half + 0.4f, 0, 0}, {0.5f, 1.6f, 0.5f}, b.palette.barrier);
    GameObject& arm = make(b.e, "Arm", &gate, {half, 1.1f, 0});
    GameObject& bar = make(b.e, "Bar", &arm, {-half / 2, 0, 0});
    bar.transform().set_local_scale({half, 0.2f, 0.2f});
    draw(bar, "barrier_bar", b.palette.barrier);
    engine::BoolClip up{"open",
                        kGateSeconds,
                        false,
                        {engine::BlendChannel::rotation("Arm", {0, 0, -kGateOpenDegrees})}};
    engine::BoolClip down{
        "close", kGateSeconds, false, {engine::BlendChannel::rotation("Arm", {0, 0, 0})}};
    gate.add_component<engine::Animator>().set_clips({{}, {up, down}, {}});

    RoutePoint s = route.at(kGateAt - kGateSensorAhead);
    GameObject& sensor = make(b.e, "Gate_Sensor", &root, s.position, facing(s.forward));
    box(sensor, {p.width, 4, 12}, {0, 2, 0}, true);
    sensor.add_component<Gateopen>().Parking_gate = &gate;

    GameObject& guard = make(b.e, "Depot_Guard", &root,
                             p.position + right_of(p.forward) * (half + 2.5f), facing(p.forward));
    draw(guard, look::figure_mesh(2), b.palette.figure);
    guard.add_component<LookAtCamera>().lookOnlyOnAwake = true;
}

}  // namespace game::city
