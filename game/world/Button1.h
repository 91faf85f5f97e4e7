// A billboard in the world that advertises another of the studio's games: pressing on its
// collider opens that game's store page (`address`, a setting of the scene's content).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/registry.h"

namespace game {

class Button1 : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> button;
    std::string address;

    void start() override;
    void update() override;

private:
    std::uint64_t presses_seen_ = 0;
};

}  // namespace game
