// Wall time spent inside the physics world's steps: engine systems step in creation order, so one
// made just before the world and one just after bracket its fixed_step(). Call
// bracket_physics_steps(engine, times) before anything else makes the world.
#pragma once

#include <chrono>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace bench {

struct StepTimes {
    std::chrono::steady_clock::time_point began;
    double seconds = 0;
    long steps = 0;
};

struct StepTimerStart final : engine::EngineSystem {
    explicit StepTimerStart(engine::Engine&) {}
    void fixed_step() override { times->began = std::chrono::steady_clock::now(); }
    StepTimes* times = nullptr;
};

struct StepTimerStop final : engine::EngineSystem {
    explicit StepTimerStop(engine::Engine&) {}
    void fixed_step() override {
        times->seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - times->began).count();
        ++times->steps;
    }
    StepTimes* times = nullptr;
};

inline engine::PhysicsWorld& bracket_physics_steps(engine::Engine& e, StepTimes& times) {
    e.system<StepTimerStart>().times = &times;
    engine::PhysicsWorld& world = e.system<engine::PhysicsWorld>();
    e.system<StepTimerStop>().times = &times;
    return world;
}

}  // namespace bench
