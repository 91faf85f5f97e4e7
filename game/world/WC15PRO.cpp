/*
 * Animates a private copy of a named mesh. start() copies the renderer's mesh and points the
 * renderer at a name unique to this object; each update() shifts the interior vertices and
 * publishes the result under that name. `lastDy` holds the offset each vertex carries now, so the
 * next frame can take it off again.
 */
#include "game/world/WC15PRO.h"

#include <cmath>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"

namespace game {

engine::MeshData WC15PRO::grid_mesh(float size, engine::Color color) {
    engine::MeshData m;
    // Eleven vertices span ten gaps: a size of 20 gives steps of 2, from -10 to 10.
    float step = size / (kGridSide - 1);
    for (int row = 0; row < kGridSide; ++row)
        for (int col = 0; col < kGridSide; ++col)
            m.vertices.push_back({{col * step - size / 2, 0, row * step - size / 2},
                                  {0, 1, 0},
                                  color,
                                  float(col) / (kGridSide - 1),
                                  float(row) / (kGridSide - 1)});
    auto& out = m.submeshes[0];
    for (int row = 0; row + 1 < kGridSide; ++row)
        for (int col = 0; col + 1 < kGridSide; ++col) {
            // The cell's corners: for the first cell a, b, c, d are 0, 1, 11, 12, giving triangles
            // 0-11-12 and 0-12-1, both wound the same way to match the upward normal.
            auto a = std::uint32_t(row * kGridSide + col), b = a + 1, c = a + kGridSide, d = c + 1;
            out.insert(out.end(), {a, c, d, a, d, b});
        }
    return m;
}

bool WC15PRO::interior(int vertex) {
    int column = vertex % kGridSide;
    // Leaves out the first and last columns and rows. The first interior vertex is 12 and the last
    // is 108; higher indices never move.
    return column != 0 && column != kGridSide - 1 && vertex >= kGridSide &&
           vertex <= kGridSide * (kGridSide - 1) - 2;
}

void WC15PRO::start() {
    iterator = 0;
    meshCounter = 0;
    buf = 0;
    auto* renderer = game_object().get_component<engine::MeshRenderer>();
    auto& library = engine().system<engine::MeshLibrary>();
    const engine::MeshData* surface = library.find(renderer->mesh);
    if (!surface) throw engine::MissingReference("WC15PRO: no mesh named " + renderer->mesh);
    water_ = *surface;
    // Zero offsets, so the first frame has nothing to take off.
    lastDy.assign(water_.vertices.size(), {});
    // Each water surface animates a copy of its own.
    mesh_name_ = renderer->mesh + "#" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
    renderer->mesh = mesh_name_;
}

void WC15PRO::update() {
    // The name is set near the end of start(), so an empty one means the copy was never made.
    if (mesh_name_.empty()) return;
    float dt = engine().time().delta_time();
    for (int i = meshCounter; i < int(water_.vertices.size()); ++i) {
        buf = i;
        engine::Vec3& position = water_.vertices[std::size_t(i)].position;
        engine::Vec3& last = lastDy[std::size_t(i)];
        if (interior(i)) {
            // Neighbouring indices lie one radian apart, which makes the wave run along the rows.
            float p = dt + float(buf) + iterator;
            float h = wavesHeight * std::sin(p) * std::cos(p * wavesMode);
            // Replaces the old offset instead of adding to it: going from 0.1 to 0.25 lifts the
            // vertex by 0.15. Otherwise the heights would drift away from the rest level.
            position.y += h - last.y;
            position.x -= last.x;
            position.z -= last.z;
            last = {0, h, 0};
        } else {
            last = {};
        }
    }
    // Publishes a fresh copy, so the next frame's changes to `water_` don't touch the mesh handed
    // over here.
    engine().system<engine::MeshLibrary>().add(mesh_name_,
                                               std::make_shared<engine::MeshData>(water_));
    meshCounter = 0;
    iterator += speed;
}

REGISTER_CLASS(WC15PRO, "WC15PRO") {
    b.field("wavesHeight", &WC15PRO::wavesHeight)
        .field("speed", &WC15PRO::speed)
        .field("wavesMode", &WC15PRO::wavesMode)
        .field("iterator", &WC15PRO::iterator)
        .field("meshCounter", &WC15PRO::meshCounter)
        .field("buf", &WC15PRO::buf);
}

}  // namespace game
