/*
 * Builds two small scenes around Probe, a component that writes down the hooks the engine calls on
 * it. The first has a probe with single, listed and nested references filled in, and a second
 * probe that outlives scene loads. Scenarios reach the fields, the commands and the countdown by
 * their registered names.
 */
#include "app/qa/proving_ground.h"

#include <stdexcept>

#include "app/scenes.h"

namespace app {

void ProbeStop::describe(engine::RecordBuilder<ProbeStop>& r) {
    r.field("marker", &ProbeStop::marker)
        .field("wait", &ProbeStop::wait)
        .field("seats", &ProbeStop::seats);
}

void Probe::note(const char* hook) {
    if (!calls.empty()) calls += ",";
    calls += hook;
}

void Probe::Fail() {
    throw std::runtime_error("probe asked to fail");
}

void Probe::Hide(engine::GameObject* object) {
    if (object) object->set_active(false);
}

// The wait takes its length from countdown once, as it begins, so a later change does not alter a
// wait under way.
engine::Sequence Probe::Countdown() {
    countdown_done = false;
    co_await engine::wait_seconds(countdown);
    countdown_done = true;
}

REGISTER_CLASS(Probe, "Probe") {
    b.static_field("bumps", &Probe::bumps.get());
    b.field("calls", &Probe::calls)
        .field("updates", &Probe::updates)
        .field("countdown", &Probe::countdown)
        .field("countdown_done", &Probe::countdown_done)
        .field("label", &Probe::label)
        .field("target", &Probe::target)
        .field("targets", &Probe::targets)
        .field("stops", &Probe::stops);
    b.command("Bump", &Probe::Bump)
        .command("Fail", &Probe::Fail)
        .command("Rename", &Probe::Rename)
        .command("Hide", &Probe::Hide)
        .command("Load", &Probe::Load)
        .command("StartCountdown", &Probe::StartCountdown);
    // StartCountdown starts the sequence by this string, so the two must agree.
    b.sequence("Countdown", &Probe::Countdown);
}

namespace {

void build_proving_ground(engine::Engine& e) {
    engine::GameObject& root = e.create_object("Ground");
    engine::GameObject& a = e.create_object("MarkerA", &root);
    engine::GameObject& b = e.create_object("MarkerB", &root);
    b.set_active(false);
    engine::GameObject& panel = e.create_object("Panel");
    e.create_object("Title", &panel);
    e.create_object("Close", &panel);
    Probe& probe = e.create_object("Probe").add_component<Probe>();
    probe.target = &a;
    probe.targets = {&a, &b};
    // One stop has two seats and the other none, and the second points to the inactive marker.
    probe.stops = {{&a, 1.5f, {1, 2}}, {&b, 3.0f, {}}};
    // On a reload the keeper is already among the persistent roots, so no second one is made. Any
    // other persistent root has the same effect.
    if (!e.persistent_scene().roots().empty()) return;
    engine::GameObject& keeper = e.create_object("Keeper");
    keeper.add_component<Probe>().label = "keeper";
    e.dont_destroy_on_load(keeper);
}

void build_proving_ground_2(engine::Engine& e) {
    e.create_object("Other").add_component<Probe>().label = "second";
}

}  // namespace

void register_proving_grounds(engine::SceneCatalog& catalog) {
    catalog.add({"ProvingGround"}, -1, build_proving_ground);
    catalog.add({"ProvingGround2"}, -1, build_proving_ground_2);
}

namespace {
const SceneRegistration proving_grounds_registration(register_proving_grounds);
}  // namespace

}  // namespace app
