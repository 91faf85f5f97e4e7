/*
 * Builds people out of coloured boxes and assembles walking figures from them. The meshes go into
 * the library once under fixed names, and dress_figure then refers to them by name, so
 * add_figure_meshes has to supply them for a figure to be drawn. Body and leg are separate meshes
 * that meet at the hip height, which lets the walk cycle move each leg object on its own.
 */
#include "game/common/figure_look.h"

#include <array>
#include <memory>

#include "engine/render/mesh_renderer.h"
#include "game/common/scene_parts.h"
#include "kit/path/walk_cycle.h"

namespace game::look {

namespace {

using engine::Color;
using engine::MeshData;
using engine::shapes::MeshBuilder;

// The skirt colour is read only when girl is set, so the other looks leave it empty.
struct FigureLook {
    Color skin, top, skirt, hair;
    bool girl;
};

// An entry's position is its mesh number: the third one becomes "figure_2".
constexpr std::array<FigureLook, kFigureLooks> kFigureLooks_ = {{
    {{0.93f, 0.76f, 0.62f}, {0.2f, 0.45f, 0.85f}, {}, {0.25f, 0.17f, 0.1f}, false},
    {{0.86f, 0.66f, 0.5f}, {0.9f, 0.25f, 0.3f}, {0.9f, 0.25f, 0.3f}, {0.45f, 0.28f, 0.12f}, true},
    {{0.62f, 0.44f, 0.3f}, {0.25f, 0.62f, 0.35f}, {}, {0.55f, 0.55f, 0.55f}, false},
    {{0.95f, 0.8f, 0.68f}, {0.98f, 0.8f, 0.2f}, {0.5f, 0.3f, 0.65f}, {0.08f, 0.06f, 0.05f}, true},
}};

MeshData figure_body(const FigureLook& f) {
    MeshBuilder m;
    block(m, {-0.2f, 0.86f, -0.12f}, {0.2f, 1.42f, 0.12f}, f.top);  // torso
    // Slightly wider than the torso and overlapping its lower edge (0.86), the skirt also covers
    // the tops of the separately drawn legs.
    if (f.girl) block(m, {-0.22f, 0.56f, -0.15f}, {0.22f, 0.92f, 0.15f}, f.skirt);
    for (float side : {-1.0f, 1.0f}) {
        // The bounds are picked per side rather than multiplied by it, as mirroring 0.2 to 0.3
        // would swap the corners and give block a negative width.
        float x0 = side < 0 ? -0.3f : 0.2f, x1 = side < 0 ? -0.2f : 0.3f;
        block(m, {x0, 0.92f, -0.07f}, {x1, 1.4f, 0.07f}, f.top);   // sleeve
        block(m, {x0, 0.8f, -0.06f}, {x1, 0.92f, 0.06f}, f.skin);  // hand
    }
    block(m, {-0.06f, 1.42f, -0.06f}, {0.06f, 1.5f, 0.06f}, f.skin);  // neck
    block(m, {-0.12f, 1.5f, -0.12f}, {0.12f, 1.76f, 0.13f}, f.skin);  // head
    // Reaches 0.01 beyond the head at the sides and back but stops short of the face at z 0.13, so
    // the face stays clear.
    block(m, {-0.13f, 1.7f, -0.14f}, {0.13f, 1.81f, 0.12f}, f.hair);  // hair on top
    float nape = f.girl ? 1.3f : 1.56f;
    block(m, {-0.13f, nape, -0.14f}, {0.13f, 1.72f, -0.08f}, f.hair);             // and behind
    block(m, {-0.07f, 1.6f, 0.13f}, {-0.03f, 1.64f, 0.14f}, {0.1f, 0.1f, 0.1f});  // eyes
    block(m, {0.03f, 1.6f, 0.13f}, {0.07f, 1.64f, 0.14f}, {0.1f, 0.1f, 0.1f});
    return m.take();
}

// A leg hanging from its hip (the origin), the shoe pointing +z.
MeshData figure_leg() {
    // Leg 0.78 plus shoe 0.08 makes 0.86, the height of kHipLeft and kHipRight, which puts the
    // sole at ground level; change these together.
    MeshBuilder m;
    block(m, {-0.08f, -0.78f, -0.09f}, {0.08f, 0, 0.09f}, {0.2f, 0.22f, 0.3f});
    block(m, {-0.08f, -0.86f, -0.1f}, {0.08f, -0.78f, 0.16f}, {0.1f, 0.08f, 0.07f});
    return m.take();
}

// Sitting on its origin (the seat), facing +z.
MeshData figure_seated() {
    // The torso is as tall as a standing one (0.56), but here y 0 is the seat, so the shins reach
    // down to -0.45.
    MeshBuilder m;
    const Color skin{0.9f, 0.72f, 0.58f}, top{0.35f, 0.5f, 0.7f}, legs{0.22f, 0.24f, 0.3f};
    block(m, {-0.2f, 0, -0.12f}, {0.2f, 0.56f, 0.12f}, top);
    block(m, {-0.19f, 0, 0.1f}, {0.19f, 0.16f, 0.5f}, legs);     // thighs
    block(m, {-0.19f, -0.45f, 0.38f}, {0.19f, 0, 0.52f}, legs);  // shins
    block(m, {-0.12f, 0.62f, -0.12f}, {0.12f, 0.88f, 0.13f}, skin);
    block(m, {-0.06f, 0.56f, -0.06f}, {0.06f, 0.62f, 0.06f}, skin);
    block(m, {-0.13f, 0.82f, -0.14f}, {0.13f, 0.93f, 0.12f}, {0.3f, 0.2f, 0.12f});
    return m.take();
}

}  // namespace

// The box is made by size and moved to the midpoint: corners 0.86 and 1.42 in y give a height of
// 0.56 centred at 1.14. Each component of lo must be below that of hi.
void block(MeshBuilder& m, engine::Vec3 lo, engine::Vec3 hi, Color color, int submesh) {
    m.append(engine::shapes::box(hi - lo, color), (lo + hi) * 0.5f, {}, {1, 1, 1}, submesh);
}

void add_figure_meshes(engine::MeshLibrary& meshes) {
    auto add = [&](const std::string& name, auto make) {
        // The mesh is built only if its name is missing, so repeated calls neither rebuild nor
        // replace anything.
        if (!meshes.find(name)) meshes.add(name, std::make_shared<MeshData>(make()));
    };
    for (int i = 0; i < kFigureLooks; ++i)
        add(figure_mesh(i), [&] { return figure_body(kFigureLooks_[std::size_t(i)]); });
    add("figure_leg", figure_leg);
    add("figure_seated", figure_seated);
}

std::string figure_mesh(int look) {
    // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
    // then 3, so "figure_3"; 5 gives "figure_1".
    return "figure_" + std::to_string(((look % kFigureLooks) + kFigureLooks) % kFigureLooks);
}

void dress_figure(engine::GameObject& o, int look, engine::Ref<engine::Material> material) {
    engine::Engine& e = o.engine();
    parts::draw(o, figure_mesh(look), material);
    auto& cycle = o.add_component<kit::WalkCycle>();
    engine::GameObject& left = parts::make(e, "Leg_L", &o, kHipLeft);
    engine::GameObject& right = parts::make(e, "Leg_R", &o, kHipRight);
    parts::draw(left, "figure_leg", material);
    parts::draw(right, "figure_leg", material);
    cycle.left_leg = &left;
    cycle.right_leg = &right;
}

}  // namespace game::look
