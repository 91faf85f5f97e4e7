// Tests for generated meshes: every primitive's faces point outwards (so back-face culling keeps
// the side a camera sees), merged shapes keep their normals unit length under scaling, a road
// ribbon's texture runs in metres along the strip, the libraries answer by name, and texels
// outside a texture are ignored on write and fill and read as transparent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

// For a closed shape around the origin, each triangle's winding normal and its stored normal
// both point away from the origin.
void expect_outward(const MeshData& m, const char* what) {
    ASSERT_FALSE(m.vertices.empty()) << what;
    for (const auto& list : m.submeshes) {
        ASSERT_EQ(list.size() % 3, 0u) << what;
        for (std::size_t i = 0; i < list.size(); i += 3) {
            const MeshVertex &a = m.vertices[list[i]], &b = m.vertices[list[i + 1]],
                             &c = m.vertices[list[i + 2]];
            Vec3 centre = (a.position + b.position + c.position) / 3;
            Vec3 wound = cross(b.position - a.position, c.position - a.position);
            EXPECT_GT(dot(wound, centre), 0) << what << " triangle " << i / 3;
            EXPECT_GT(dot(a.normal, centre), 0) << what << " triangle " << i / 3;
        }
    }
}

TEST(MeshShapes, ClosedPrimitivesFaceOutwards) {
    expect_outward(shapes::box({2, 1, 3}), "box");
    expect_outward(shapes::cylinder(0.5f, 2, 12), "cylinder");
    expect_outward(shapes::sphere(1, 8, 12), "sphere");
    expect_outward(shapes::capsule(0.5f, 2, 12), "capsule");
}

TEST(MeshShapes, PlaneAndRibbonFaceUp) {
    MeshData plane = shapes::plane(4, 4);
    MeshData road = shapes::ribbon({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 6, 0.05f);
    for (const MeshData* m : {&plane, &road}) {
        const auto& list = m->submeshes[0];
        ASSERT_FALSE(list.empty());
        for (std::size_t i = 0; i < list.size(); i += 3) {
            const MeshVertex &a = m->vertices[list[i]], &b = m->vertices[list[i + 1]],
                             &c = m->vertices[list[i + 2]];
            EXPECT_GT(cross(b.position - a.position, c.position - a.position).y, 0);
        }
    }
}

TEST(MeshShapes, RibbonTextureRunsInMetresAlongTheStrip) {
    MeshData road = shapes::ribbon({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 6, 0.05f);
    ASSERT_EQ(road.vertices.size(), 8u);
    EXPECT_FLOAT_EQ(road.vertices[2].v, 10);  // end of the first 10 m segment
    EXPECT_FLOAT_EQ(road.vertices[6].v, 20);  // end of the second
    EXPECT_FLOAT_EQ(road.vertices[5].position.y, 0.05f);
    EXPECT_FLOAT_EQ(std::abs(road.vertices[0].position.x - road.vertices[1].position.x), 6);
}

TEST(MeshShapes, MergedShapesKeepUnitNormalsAndTheirSubmesh) {
    shapes::MeshBuilder b;
    b.append(shapes::box({1, 1, 1}), {5, 0, 0}, Quat::euler(0, 45, 0), {4, 1, 0.5f});
    b.append(shapes::box({1, 1, 1}), {-5, 0, 0}, {}, {1, 1, 1}, 1);
    MeshData m = b.take();
    ASSERT_EQ(m.submeshes.size(), 2u);
    EXPECT_EQ(m.submeshes[0].size(), 36u);
    EXPECT_EQ(m.submeshes[1].size(), 36u);
    EXPECT_EQ(m.triangle_count(), 24u);
    for (const MeshVertex& v : m.vertices) EXPECT_NEAR(v.normal.length(), 1, 1e-5f);
    EXPECT_TRUE(b.empty());
}

// Leaving out hidden faces: each case names the faces to drop and what is left - which way the
// kept faces look, how many triangles, and that no vertex stays behind that only a dropped face
// used. A slanted face is kept although it leans toward a dropped direction.
TEST(MeshShapes, WithoutFacesDropsOnlyTheFacesTurnedThoseWays) {
    const Vec3 up{0, 1, 0}, down{0, -1, 0}, ahead{0, 0, 1};
    shapes::MeshBuilder two;
    two.append(shapes::box({1, 1, 1}));
    two.append(shapes::box({1, 1, 1}), {3, 0, 0}, {}, {1, 1, 1}, 1);
    const MeshData two_boxes = two.take();
    const MeshData tilted = [] {
        shapes::MeshBuilder b;
        b.append(shapes::box({1, 1, 1}), {}, Quat::euler(20, 0, 0));
        return b.take();
    }();
    struct Case {
        const char* what;
        MeshData shape;
        std::vector<Vec3> drop;
        std::size_t triangles;
        std::vector<Vec3> gone;  // no kept face looks this way
    };
    const std::vector<Case> cases = {
        {"a box on the ground", shapes::box({2, 1, 3}), {down}, 10, {down}},
        {"a box against a wall, the direction not unit length",
         shapes::box({2, 1, 3}),
         {down, ahead * 4.0f},
         8,
         {down, ahead}},
        {"a post's caps", shapes::cylinder(0.1f, 3, 4), {up, down}, 8, {up, down}},
        {"nothing asked", shapes::box({1, 1, 1}), {}, 12, {}},
        {"a box tilted 20 degrees keeps its slanted bottom", tilted, {down}, 12, {}},
    };
    for (const Case& c : cases) {
        const MeshData kept = shapes::without_faces(c.shape, c.drop);
        EXPECT_EQ(kept.triangle_count(), c.triangles) << c.what;
        std::vector<bool> used(kept.vertices.size(), false);
        for (const auto& list : kept.submeshes)
            for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
                const MeshVertex &a = kept.vertices[list[i]], &b = kept.vertices[list[i + 1]],
                                 &d = kept.vertices[list[i + 2]];
                const Vec3 n = cross(b.position - a.position, d.position - a.position).normalized();
                for (Vec3 g : c.gone) EXPECT_LT(dot(n, g), 0.99f) << c.what;
                used[list[i]] = used[list[i + 1]] = used[list[i + 2]] = true;
            }
        EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << c.what;
    }
    // Each sub-mesh keeps its own faces in its own slot.
    const MeshData open = shapes::without_faces(two_boxes, {up});
    ASSERT_EQ(open.submeshes.size(), 2u);
    EXPECT_EQ(open.submeshes[0].size(), 30u);
    EXPECT_EQ(open.submeshes[1].size(), 30u);
    for (std::uint32_t i : open.submeshes[1]) EXPECT_GT(open.vertices[i].position.x, 2);
}

TEST(MeshLibrary, AnswersPrimitivesAndReplacedContent) {
    Engine engine;
    MeshLibrary& library = engine.system<MeshLibrary>();
    for (const char* name : {"cube", "plane", "quad", "cylinder", "sphere", "capsule"})
        EXPECT_NE(library.find(name), nullptr) << name;
    EXPECT_EQ(library.find("city_roads"), nullptr);
    auto before = library.revision();
    library.add("city_roads", std::make_shared<MeshData>(shapes::box({1, 1, 1})));
    EXPECT_GT(library.revision(), before);
    ASSERT_NE(library.find("city_roads"), nullptr);
    library.remove("city_roads");
    EXPECT_EQ(library.find("city_roads"), nullptr);
}

TEST(TextureData, KeepsTexelsAndIgnoresOnesOutside) {
    TextureData t(4, 2, {0, 0, 1});
    t.set(3, 1, {1, 0, 0, 0.5f});
    t.set(4, 0, {1, 1, 1});
    t.set(-1, 0, {1, 1, 1});
    EXPECT_TRUE(t.get(3, 1).near({1, 0, 0, 0.5f}, 0.003f));
    EXPECT_TRUE(t.get(0, 0).near({0, 0, 1, 1}, 0.003f));
    EXPECT_EQ(t.get(4, 0), Color(0, 0, 0, 0));
    EXPECT_EQ(t.rgba.size(), 32u);
}

// A filled rectangle covers from its first corner up to its second, clipped at the edges; the
// texels around keep theirs.
TEST(TextureData, FillsARectangleClippedToThePicture) {
    const Color kRed{1, 0, 0, 1};
    struct Case {
        int x0, y0, x1, y1;
        std::vector<std::pair<int, int>> red;  // every texel that turns red
    };
    const Case cases[] = {
        {1, 0, 3, 2, {{1, 0}, {2, 0}, {1, 1}, {2, 1}}},
        {-2, -2, 1, 1, {{0, 0}}},
        {3, 1, 9, 9, {{3, 1}}},
        {2, 0, 2, 2, {}},
        {4, 0, 6, 2, {}},
    };
    for (const Case& c : cases) {
        TextureData t(4, 2, {0, 0, 1});
        t.fill(c.x0, c.y0, c.x1, c.y1, kRed);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                bool red = std::find(c.red.begin(), c.red.end(), std::pair{x, y}) != c.red.end();
                EXPECT_EQ(t.get(x, y), red ? kRed : Color(0, 0, 1, 1))
                    << x << "," << y << " of " << c.x0 << "," << c.y0 << "-" << c.x1 << "," << c.y1;
            }
    }
}

}  // namespace
