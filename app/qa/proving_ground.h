// The proving grounds: small scenes that exist for QA scenarios of the engine itself (lifecycle,
// sequences, scene loads, fields, statics). They sit outside the build's scene list (no build
// position) and are loaded by name: "ProvingGround" and "ProvingGround2".
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/core/statics.h"

namespace app {

// A stop on a probe's route: a nested record with its own fields.
struct ProbeStop {
    engine::Ref<engine::GameObject> marker;
    float wait = 0;
    std::vector<int> seats;
    static void describe(engine::RecordBuilder<ProbeStop>& r);
};

// Records what happens to it, so scenarios can see the engine's order of events.
class Probe : public engine::Behaviour {
public:
    // Counts Bump calls in this process; back to 0 on restart and at the start of each file.
    static inline engine::Static<int> bumps{0};

    std::string calls;  // lifecycle hooks in order, "awake,on_enable,start"
    int updates = 0;
    float countdown = 2.0f;
    bool countdown_done = false;
    std::string label = "probe";
    engine::Ref<engine::GameObject> target;
    std::vector<engine::Ref<engine::GameObject>> targets;
    std::vector<ProbeStop> stops;

    void awake() override { note("awake"); }
    void on_enable() override { note("on_enable"); }
    void start() override { note("start"); }
    void update() override { ++updates; }
    void on_disable() override { note("on_disable"); }

    void Bump() { ++bumps; }
    void Fail();
    void Rename(std::string name) { label = std::move(name); }
    void Hide(engine::GameObject* object);
    void Load(std::string scene) { engine().load_scene(scene); }
    void StartCountdown() { start_sequence("Countdown"); }
    engine::Sequence Countdown();

private:
    void note(const char* hook);
};

void register_proving_grounds(engine::SceneCatalog& catalog);

}  // namespace app
