// The people of every mode, one look for all: a walking figure is a body in one of kFigureLooks
// clothing variants ("figure_<n>") with two legs ("figure_leg") hung at its hips, whose walk cycle
// swings them while the figure moves; a seated passenger is one mesh ("figure_seated"). Figures
// stand on their origin facing +z, about 1.8 m tall, coloured in their vertices (any white
// material draws them). Also the flat-faced box every prop mesh is built from.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_shapes.h"

namespace game::look {

inline constexpr int kFigureLooks = 4;
inline constexpr engine::Vec3 kHipLeft{-0.11f, 0.86f, 0}, kHipRight{0.11f, 0.86f, 0};

// A solid box between two corners, every face flat.
void block(engine::shapes::MeshBuilder& m, engine::Vec3 lo, engine::Vec3 hi, engine::Color color,
           int submesh = 0);

// Adds (when missing) "figure_<n>", "figure_leg" and "figure_seated".
void add_figure_meshes(engine::MeshLibrary& meshes);
// The body of clothing variant `look` (any number; it wraps).
std::string figure_mesh(int look);
// Dresses `o` as walking figure `look`: its body, the legs "Leg_L" and "Leg_R" as children and
// the walk cycle that swings them.
void dress_figure(engine::GameObject& o, int look, engine::Ref<engine::Material> material);

}  // namespace game::look
