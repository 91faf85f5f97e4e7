// Waves on a water surface: the interior vertices of an 11 × 11 grid heave up and down, each a
// little behind the one before it, while the border ring stays flat where it meets the bank.
// The surface is the mesh of the object's renderer; the behaviour animates its own copy.
#pragma once

#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/render/mesh.h"

namespace game {

class WC15PRO : public engine::Behaviour {
public:
    static constexpr int kGridSide = 11;

    float wavesHeight = 0.3f;
    float speed = 0.015f;
    float wavesMode = 0.2f;
    float iterator = 0;
    int meshCounter = 0;
    int buf = 0;
    std::vector<engine::Vec3> lastDy;

    void start() override;
    void update() override;

    // A flat water grid of kGridSide × kGridSide shared vertices, numbered row by row, `size`
    // metres across, for the scenes to put under a renderer.
    static engine::MeshData grid_mesh(float size, engine::Color color);

private:
    static bool interior(int vertex);
    engine::MeshData water_;
    std::string mesh_name_;
};

}  // namespace game
