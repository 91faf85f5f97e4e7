// The persistent service object of the start-up scene, "Services": a root that survives every
// scene load (KeepAcrossScenes) and carries the game's service singletons. Each service adds
// its components in add_startup_services (startup_services.cpp): the analytics initialisers,
// and beside them the ad facade with its unit manager and the frame pacer.
#pragma once

#include "engine/core/engine.h"

namespace game {

void add_startup_services(engine::Engine& e, engine::GameObject& services);

}  // namespace game
