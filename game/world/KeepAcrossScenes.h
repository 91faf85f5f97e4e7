// Keeps its object through every later scene load, from the moment it starts.
#pragma once

#include "engine/core/object.h"

namespace game {

class KeepAcrossScenes : public engine::Behaviour {
public:
    void start() override;
};

}  // namespace game
