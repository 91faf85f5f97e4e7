// The scenario commands of physics and the vehicle kit: the bus entering and leaving trigger
// volumes and driving into obstacles, and the expectations on the active bus's body, engine
// and tuning, the control type, the chase camera rig and poses.
//
// "The bus" is the object of the vehicle kit's active player vehicle. Placements keep the bus's
// rotation (collide turns it toward the obstacle), stop its motion, and run frames until one
// physics step has dispatched its contacts, as during play.
#include <cmath>
#include <limits>

#include "app/scenario/session.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "kit/vehicle/chase_camera.h"
#include "kit/vehicle/vehicle_controller.h"
#include "kit/vehicle/vehicle_kit.h"

namespace app {

namespace {

using Words = std::vector<std::string>;
using engine::Vec3;

// Frames enough for a physics step at any frame rate the virtual clock uses.
constexpr int kStepFrames = 10;
// collide: the bus starts this far short of the obstacle and closes in at this speed.
constexpr float kApproachGap = 1.0f;
constexpr float kApproachSpeed = 4.0f;  // m/s
constexpr int kApproachFrames = 600;

struct Box {
    Vec3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
             std::numeric_limits<float>::max()};
    Vec3 max{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
             std::numeric_limits<float>::lowest()};
    bool empty() const { return min.x > max.x; }
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    void add(Vec3 lo, Vec3 hi) {
        min = {std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z)};
        max = {std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z)};
    }
    // Half the box's extent along a horizontal unit direction.
    float half_along(Vec3 d) const {
        Vec3 s = size();
        return 0.5f * (std::abs(d.x) * s.x + std::abs(d.z) * s.z);
    }
};

kit::VehicleController& vehicle() {
    kit::VehicleController* v = kit::VehicleKit::instance().active_vehicle();
    if (!v) throw ScenarioError("there is no active player vehicle");
    return *v;
}

engine::Rigidbody& bus_body() {
    engine::Rigidbody* rb = vehicle().body();
    if (!rb) throw ScenarioError("the active vehicle has no Rigidbody");
    return *rb;
}

// World bounds of the colliders on `object` and below it that are in the world and are
// triggers (want_trigger) or solids.
Box collider_bounds(engine::PhysicsWorld& world, engine::GameObject& object, bool want_trigger) {
    Box box;
    auto visit = [&](auto& self, engine::GameObject& o) -> void {
        if (!o.active_in_hierarchy()) return;
        for (engine::Collider* c : o.get_components<engine::Collider>()) {
            Vec3 lo, hi;
            if (c->is_active_and_enabled() && c->is_trigger() == want_trigger &&
                world.bounds(*c, lo, hi))
                box.add(lo, hi);
        }
        for (engine::Transform* child : o.transform().children()) self(self, child->game_object());
    };
    visit(visit, object);
    return box;
}

// The first active object of the active scene with that tag that has colliders of the kind,
// else the object named by the argument.
engine::GameObject& find_target(Session& s, const std::string& word, bool trigger, Box& bounds) {
    engine::PhysicsWorld& world = s.engine().system<engine::PhysicsWorld>();
    for (engine::GameObject* o : s.engine().find_with_tag(word)) {
        bounds = collider_bounds(world, *o, trigger);
        if (!bounds.empty()) return *o;
    }
    engine::GameObject* o = s.resolve(word);
    if (!o) {
        throw ScenarioError(std::string("no active ") +
                            (trigger ? "trigger volume" : "solid obstacle") + " tagged or named '" +
                            word + "'");
    }
    bounds = collider_bounds(world, *o, trigger);
    if (bounds.empty())
        throw ScenarioError(word + (trigger ? " is not an active trigger volume"
                                            : " has no active solid collider"));
    return *o;
}

void place_bus(engine::Rigidbody& body, Vec3 position, engine::Quat rotation) {
    body.place(position, rotation);
    body.set_velocity({});
    body.set_angular_velocity({});
}

void run_one_step(Session& s) {
    engine::PhysicsWorld& world = s.engine().system<engine::PhysicsWorld>();
    std::uint64_t before = world.step_count();
    s.run_until([&] { return world.step_count() > before; }, kStepFrames, "a physics step");
}

// "enter <tag>|<object>": the bus's bounds centred on the volume's (height kept when they
// overlap in height already).
void enter(Session& s, const Words& w) {
    need_words(w, 1, "enter <tag>|<object>");
    Box volume;
    find_target(s, w[0], true, volume);
    engine::Rigidbody& body = bus_body();
    Box bus = collider_bounds(s.engine().system<engine::PhysicsWorld>(), body.game_object(), false);
    Vec3 offset = volume.center() - (bus.empty() ? body.position() : bus.center());
    bool overlaps_in_height = !bus.empty() && bus.min.y < volume.max.y && bus.max.y > volume.min.y;
    if (overlaps_in_height) offset.y = 0;
    place_bus(body, body.position() + offset, body.rotation());
    run_one_step(s);
}

// "leave <tag>|<object>": the bus moved along its forward axis until its bounds clear the
// volume's by half a metre.
void leave(Session& s, const Words& w) {
    need_words(w, 1, "leave <tag>|<object>");
    Box volume;
    find_target(s, w[0], true, volume);
    engine::Rigidbody& body = bus_body();
    Box bus = collider_bounds(s.engine().system<engine::PhysicsWorld>(), body.game_object(), false);
    Vec3 forward = body.rotation() * Vec3{0, 0, 1};
    forward.y = 0;
    forward = forward.normalized();
    if (forward.length() < 0.5f) forward = {0, 0, 1};
    Vec3 from = bus.empty() ? body.position() : bus.center();
    Vec3 c = volume.center();
    Vec3 target = c + forward * (volume.half_along(forward) + bus.half_along(forward) + 0.5f);
    Vec3 offset = target - from;
    offset.y = 0;
    place_bus(body, body.position() + offset, body.rotation());
    run_one_step(s);
}

// "collide <tag>": the bus, turned toward the obstacle and placed just short of it, is pushed
// into it at walking pace (faster than a moving obstacle by that much) until the collision is
// dispatched.
void collide(Session& s, const Words& w) {
    need_words(w, 1, "collide <tag>");
    Box obstacle;
    engine::GameObject& target = find_target(s, w[0], false, obstacle);
    engine::Rigidbody& body = bus_body();
    engine::PhysicsWorld& world = s.engine().system<engine::PhysicsWorld>();
    Vec3 d = obstacle.center() - body.position();
    d.y = 0;
    d = d.normalized();
    if (d.length() < 0.5f) d = body.rotation() * Vec3{0, 0, 1};
    engine::Quat facing = engine::Quat::look_rotation(d);
    Vec3 c{obstacle.center().x, body.position().y, obstacle.center().z};
    place_bus(body, c - d * 100.0f, facing);
    Box bus = collider_bounds(world, body.game_object(), false);
    place_bus(body, c - d * (obstacle.half_along(d) + bus.half_along(d) + kApproachGap), facing);

    bool hit = false;
    engine::Ref<engine::GameObject> obstacle_object = &target;
    engine::GameObject* bus_object = &body.game_object();
    auto involves = [](engine::Collider* c, engine::GameObject* root) {
        engine::GameObject& o = c->game_object();
        return &o == root || o.transform().is_child_of(root->transform());
    };
    int id = world.add_contact_listener([&](const engine::ContactEvent& e) {
        if (e.kind != engine::ContactKind::collision_enter || !obstacle_object) return;
        if ((involves(e.first, bus_object) && involves(e.second, obstacle_object.get())) ||
            (involves(e.second, bus_object) && involves(e.first, obstacle_object.get())))
            hit = true;
    });
    // A moving obstacle (a traffic car) is chased: the push adds to its velocity.
    engine::Rigidbody* mover = target.get_component<engine::Rigidbody>();
    try {
        s.run_until(
            [&] {
                if (hit) return true;
                Box now = collider_bounds(world, target, false);
                Vec3 toward = (now.empty() ? obstacle : now).center() - body.position();
                toward.y = 0;
                if (toward.length() > 0.5f) d = toward.normalized();
                Vec3 carried = mover ? mover->velocity() : Vec3{};
                carried.y = body.velocity().y;
                body.set_velocity(carried + d * kApproachSpeed);
                return false;
            },
            kApproachFrames, "a collision with " + w[0]);
    } catch (...) {
        world.remove_contact_listener(id);
        throw;
    }
    world.remove_contact_listener(id);
}

// ------------------------------------------------------------------ expectations

void expect_close(double found, const std::string& want, const std::string& what) {
    if (std::abs(found - number_arg(want)) > 0.0001)
        expectation_failed(what + " " + want, format_number(found));
}

void expect_drag(Session&, const Words& w) {
    need_words(w, 1, "expect drag <x>");
    expect_close(bus_body().drag(), w[0], "drag");
}

void expect_kinematic(Session&, const Words& w) {
    need_words(w, 1, "expect kinematic true|false");
    bool found = bus_body().kinematic();
    if (found != bool_arg(w[0])) expectation_failed("kinematic " + w[0], found ? "true" : "false");
}

void expect_pose(Session& s, const Words& w) {
    need_words(w, 2, "expect pose <object> <object>");
    engine::Transform& a = s.object(w[0]).transform();
    engine::Transform& b = s.object(w[1]).transform();
    float apart = engine::distance(a.position(), b.position());
    float turned = engine::angle_between(a.rotation(), b.rotation());
    if (apart > 0.1f || turned > 1.0f)
        expectation_failed(
            w[0] + " on the pose of " + w[1],
            format_number(apart) + " m and " + format_number(turned) + " degrees off");
}

void expect_engine(Session&, const Words& w) {
    need_words(w, 1, "expect engine on|off");
    if (w[0] != "on" && w[0] != "off")
        throw ScenarioError("expect engine on or off, not '" + w[0] + "'");
    bool running = vehicle().engine_running();
    if (running != (w[0] == "on")) expectation_failed("engine " + w[0], running ? "on" : "off");
}

void expect_torque(Session&, const Words& w) {
    need_words(w, 1, "expect torque <x>");
    expect_close(vehicle().engine_torque(), w[0], "torque");
}

void expect_topspeed(Session&, const Words& w) {
    need_words(w, 1, "expect topspeed <x>");
    expect_close(vehicle().top_speed(), w[0], "topspeed");
}

void expect_controls(Session&, const Words& w) {
    need_words(w, 1, "expect controls touch|wheel");
    if (w[0] != "touch" && w[0] != "wheel")
        throw ScenarioError("expect controls touch or wheel, not '" + w[0] + "'");
    std::string_view found = kit::control_type_name(kit::VehicleKit::instance().control_type());
    if (found != w[0]) expectation_failed("controls " + w[0], std::string(found));
}

// The live rig (enabled on an active object), else the scene's rig while it is switched off.
void expect_chase(Session& s, const Words& w) {
    need_words(w, 2, "expect chase <distance> <height>");
    auto* rig = dynamic_cast<kit::ChaseCamera*>(s.live_instance("ChaseCamera"));
    if (!rig) rig = s.engine().find_object_of_type<kit::ChaseCamera>(true);
    if (!rig) throw ScenarioError("there is no chase camera rig");
    bool holds = std::abs(rig->distance() - number_arg(w[0])) <= 0.0001 &&
                 std::abs(rig->height() - number_arg(w[1])) <= 0.0001;
    if (!holds)
        expectation_failed("chase " + w[0] + " " + w[1],
                           format_number(rig->distance()) + " " + format_number(rig->height()));
}

void add_physics_commands() {
    add_command("enter", enter);
    add_command("leave", leave);
    add_command("collide", collide);
    add_expectation("drag", expect_drag);
    add_expectation("kinematic", expect_kinematic);
    add_expectation("pose", expect_pose);
    add_expectation("engine", expect_engine);
    add_expectation("torque", expect_torque);
    add_expectation("topspeed", expect_topspeed);
    add_expectation("controls", expect_controls);
    add_expectation("chase", expect_chase);
}

const CommandRegistration physics_commands_registration(add_physics_commands);

}  // namespace

}  // namespace app
