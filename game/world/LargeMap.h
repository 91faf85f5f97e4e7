// The full-screen map of a level: showing it hides the driving camera and the small map parts;
// closing it brings them back.
#pragma once

#include "engine/core/registry.h"

namespace game {

class LargeMap : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> map, mainCamera, mapParts, closeMapButton;

    void ShowMapButton();
    void CloseMapButton();
};

}  // namespace game
