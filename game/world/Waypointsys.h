// A waypoint's marker for the people who lay out the scenes: a sphere of `radius` in `color`,
// with an icon above it. It is drawn by the scene tools only; in the game it does nothing.
#pragma once

#include <string>

#include "engine/core/registry.h"
#include "engine/render/color.h"

namespace game {

class Waypointsys : public engine::Behaviour {
public:
    engine::Color color;
    float radius = 0.25f;
    std::string iconName;
};

}  // namespace game
