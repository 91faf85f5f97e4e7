// A texture that slides at a steady rate on its object's renderer (a river, a scrolling sign):
// the offset grows by `Animationspeed` per second of game time and is applied after the frame's
// updates while the renderer is shown.
#pragma once

#include "engine/core/registry.h"
#include "engine/render/material.h"

namespace game {

class Animationtexture : public engine::Behaviour {
public:
    engine::TextureOffset Animationspeed{-0.5f, 0};
    engine::TextureOffset uvOffset{0, 0};

    void late_update() override;
};

}  // namespace game
