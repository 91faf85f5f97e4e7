/*
 * Draws the 3D scene of a frame: shadow map, opaque meshes, sky, then transparent meshes. Draw
 * first brings the GPU meshes in step with the library, then walks the engine's behaviours and
 * hands sub-meshes and particles to add, which culls them and groups them into batches by mesh,
 * sub-mesh and material. The batches' instances are joined into one buffer, and draw_batches
 * issues an instanced draw per batch from its range of that buffer. Batches outlive the frame and
 * are told current from stale by comparing last_used with frame_, so frame_ has to advance before
 * the gathering starts.
 */
#include "engine/render/gl/gl_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <numbers>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/gl/cpu_time.h"
#include "engine/render/gl/local_lights.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/renderer.h"

namespace engine::gl {

namespace {

constexpr float kNearPlane = 0.3f;
constexpr float kFarPlane = 2500;
constexpr float kShadowDepth = 600;  // metres from the shadow camera to the far end of its box
// Serves both as the interval between clean-ups and as the idle age that drops a batch, so an
// unused batch lives on for 300 to 599 frames.
constexpr std::uint64_t kBatchKeepFrames = 300;
constexpr float kFlatHeight = 0.15f;  // metres: a mesh this flat casts no shadow
constexpr Color kParticleColor{1, 0.85f, 0.2f, 1};
constexpr float kParticleSize = 0.3f;
// A point or spot light of intensity 1 lights a surface facing it, close by, as brightly as the
// sun of intensity 1 does (the sun's share of the light, as the ambient takes the rest).
constexpr float kLocalLightScale = 0.6f;

// Indexed by quality level: the map's edge in texels, then the shadow distance. Level 0 has no
// map, which turns shadows off. The box is 1.2 times the distance wide, so a texel covers about
// 0.07 m at level 1 (36 / 512) and 0.12 m at level 5 (120 / 1024).
constexpr std::array<ShadowQuality, 6> kShadowQualities = {{
    {0, 0},
    {512, 30},
    {512, 50},
    {1024, 60},
    {1024, 80},
    {1024, 100},
}};

// Faces are flat, so the sun's angle is worked out per vertex; the fragments look up the shadow,
// the texture and the fog, and add the point and spot lights near enough to matter (each fades
// smoothly to nothing at its range, a spot light also at the edge of its cone).
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in mat4 i_model;
layout(location = 8) in vec3 i_normal0;
layout(location = 9) in vec3 i_normal1;
layout(location = 10) in vec3 i_normal2;
layout(location = 11) in float i_emission;
uniform mat4 u_view_proj;
uniform mat4 u_light_view_proj;
uniform vec3 u_sun_dir;
out vec3 v_world;
out vec3 v_normal;
out float v_facing;
out float v_emission;
out vec4 v_color;
out vec2 v_uv;
out vec4 v_light;
void main() {
    vec4 world = i_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    vec3 n = normalize(mat3(i_normal0, i_normal1, i_normal2) * a_normal);
    v_normal = n;
    v_facing = max(dot(n, -u_sun_dir), 0.0);
    v_emission = i_emission;
    v_color = a_color;
    v_uv = a_uv;
    v_light = u_light_view_proj * world;
    gl_Position = u_view_proj * world;
}
)";

// Points outside the shadow box count as lit, and faces turned from the sun skip the lookup, being
// dark already. The depth bias grows as the sun grazes the face, where a texel spans more depth. A
// local light fades with (1 - d² / range²)², so at half its range it gives 0.75² = 0.56. With
// u_emission set, v_emission blends from lit to plain colour, and at 1 the lighting is skipped
// altogether.
const char* kLitFragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in float v_facing;
in float v_emission;
in vec4 v_color;
in vec2 v_uv;
in vec4 v_light;
uniform vec4 u_color;
uniform vec2 u_tex_offset;
uniform int u_use_texture;
uniform int u_emission;
uniform sampler2D u_texture;
uniform sampler2DShadow u_shadow;
uniform int u_shadows;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform vec3 u_eye;
uniform vec4 u_fog;
#if LIGHT_SLOTS > 0
uniform vec4 u_light_position[LIGHT_SLOTS];  // xyz; w: 1 / range squared
uniform vec3 u_light_color[LIGHT_SLOTS];
uniform vec3 u_light_direction[LIGHT_SLOTS];
uniform vec2 u_light_cone[LIGHT_SLOTS];  // cosines of the cone's edge and of its soft part
#endif
out vec4 o_color;
float lit_fraction() {
    vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = mix(0.0025, 0.0006, v_facing);
    // One filtered compare: the sampler blends the four nearest depth tests.
    return texture(u_shadow, vec3(p.xy, p.z - bias));
}
#if LIGHT_SLOTS > 0
vec3 local_light() {
    vec3 n = normalize(v_normal);
    vec3 sum = vec3(0.0);
    for (int i = 0; i < LIGHT_SLOTS; ++i) {
        vec3 to = u_light_position[i].xyz - v_world;
        float d2 = max(dot(to, to), 1e-6);
        float reach = clamp(1.0 - d2 * u_light_position[i].w, 0.0, 1.0);
        vec3 l = to * inversesqrt(d2);
        float cone = smoothstep(u_light_cone[i].x, u_light_cone[i].y,
                                dot(-l, u_light_direction[i]));
        sum += u_light_color[i] * (reach * reach * max(dot(n, l), 0.0) * cone);
    }
    return sum;
}
#endif
void main() {
    vec4 base = u_color * v_color;
    if (u_use_texture == 1) base *= texture(u_texture, v_uv + u_tex_offset);
    vec3 c = base.rgb;
    if (u_emission == 0 || v_emission < 1.0) {
        float sun = v_facing > 0.0 && u_shadows == 1 ? v_facing * lit_fraction() : v_facing;
        vec3 light = u_ambient + u_sun_color * sun;
#if LIGHT_SLOTS > 0
        light += local_light();
#endif
        vec3 lit = base.rgb * light;
        c = u_emission == 0 ? lit : mix(lit, base.rgb, clamp(v_emission, 0.0, 1.0));
    }
    if (u_fog.w > 0.0) {
        vec3 d = v_world - u_eye;
        c = mix(u_fog.rgb, c, clamp(exp(-u_fog.w * u_fog.w * dot(d, d)), 0.0, 1.0));
    }
    o_color = vec4(c, base.a);
}
)";

// The lit fragment shader with `slots` point and spot lights (0: none). A software rasteriser
// runs every round of the lights' loop, lit or not, so a frame picks the smallest that holds its
// lights, and what no light reaches draws with none.
std::string lit_fragment_source(std::size_t slots) {
    // GLSL wants #version before anything else, so the define goes in as the second line. It has
    // to precede the #if tests that size the light arrays.
    std::string source = kLitFragment;
    source.insert(source.find('\n') + 1, "#define LIGHT_SLOTS " + std::to_string(slots) + "\n");
    return source;
}

// The light slots of the lit programs.
constexpr std::array<std::size_t, 4> kLitSlots = {0, 2, 4, kLocalLightSlots};

// Position and model matrix sit at the same locations as in the lit shader, so a mesh's one vertex
// array serves both passes.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 4) in mat4 i_model;
uniform mat4 u_light_view_proj;
void main() { gl_Position = u_light_view_proj * (i_model * vec4(a_position, 1.0)); }
)";

// Writes no colour: the depth that rasterising stores is the whole result.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// One triangle over the whole screen at the far plane; the ray of each pixel picks the sky.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 u_inv_view_proj;
out vec3 v_ray;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = u_inv_view_proj * vec4(p, 1.0, 1.0);
    v_ray = far.xyz / far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The texture is read as a latitude and longitude map: straight up gives v = 0, the horizon 0.5,
// straight down 1. The explicit level 0 avoids a seam where u jumps at the wrap and would
// otherwise pick a tiny mip level. Without a texture the colour darkens from 1.18 at the horizon
// to 0.82 at d.y = 0.67. Fog covers the sky fully at and below the horizon and is gone at d.y =
// 1/6, about ten degrees up.
const char* kSkyFragment = R"(#version 330 core
in vec3 v_ray;
uniform vec4 u_color;
uniform int u_use_texture;
uniform sampler2D u_texture;
uniform float u_rotation;
uniform vec4 u_fog;
out vec4 o_color;
void main() {
    vec3 d = normalize(v_ray);
    vec3 c = u_color.rgb;
    if (u_use_texture == 1) {
        float u = (atan(d.x, d.z) + u_rotation) / 6.2831853;
        float v = acos(clamp(d.y, -1.0, 1.0)) / 3.1415927;
        c *= textureLod(u_texture, vec2(u, v), 0.0).rgb;
    } else {
        c *= mix(1.18, 0.82, clamp(d.y * 1.5, 0.0, 1.0));
    }
    if (u_fog.w > 0.0) c = mix(u_fog.rgb, c, clamp(d.y * 6.0, 0.0, 1.0));
    o_color = vec4(c, 1.0);
}
)";

void vec3_uniform(GLint at, Vec3 v) {
    glUniform3f(at, v.x, v.y, v.z);
}

void color_uniform(GLint at, Color c) {
    glUniform4f(at, c.r, c.g, c.b, c.a);
}

Vec3 rgb(Color c, float scale) {
    return {c.r * scale, c.g * scale, c.b * scale};
}

float max_scale(Vec3 s) {
    // The largest axis, taken without sign, keeps a scaled bounding sphere big enough under uneven
    // or mirrored scales.
    return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

// A fixed value in [0, 1) per particle and channel: the same burst always looks the same.
float particle_hash(int i, int channel) {
    // Mixes the two numbers and keeps the top 24 bits. A float holds 24 bits exactly, so the
    // largest result is (2^24 - 1) / 2^24 and never rounds up to 1.
    std::uint32_t h = std::uint32_t(i) * 0x9E3779B9u ^ std::uint32_t(channel) * 0x85EBCA6Bu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    return float(h >> 8) / float(1u << 24);
}

}  // namespace

float ScenePass::square_distance(const Instance& in, Vec3 to) {
    // Elements 12 to 14 are the translation of the column-major matrix, so this measures to the
    // object's origin and not to its bounding centre. The root is left out because the result is
    // used just for ordering.
    float dx = in.model[12] - to.x, dy = in.model[13] - to.y, dz = in.model[14] - to.z;
    return dx * dx + dy * dy + dz * dz;
}

ShadowQuality shadow_quality(int level) {
    // Levels outside the table take its nearest end: -1 acts as 0 and 9 as 5.
    return kShadowQualities[std::size_t(std::clamp(level, 0, int(kShadowQualities.size()) - 1))];
}

std::size_t ScenePass::BatchKeyHash::operator()(const BatchKey& k) const {
    std::size_t h = std::hash<const void*>()(k.mesh);
    h = h * 31 + k.submesh;
    return h * 1000003u ^ std::hash<const void*>()(k.material);
}

ScenePass::LitUniforms ScenePass::lit_uniforms(const Program& p) {
    // The values fill LitUniforms by position, so this order has to follow its fields. A name the
    // variant lacks, such as the light arrays with 0 slots, yields -1, which the glUniform calls
    // ignore.
    return {p.uniform("u_view_proj"),
            p.uniform("u_light_view_proj"),
            p.uniform("u_color"),
            p.uniform("u_tex_offset"),
            p.uniform("u_use_texture"),
            p.uniform("u_emission"),
            p.uniform("u_texture"),
            p.uniform("u_shadow"),
            p.uniform("u_shadows"),
            p.uniform("u_sun_dir"),
            p.uniform("u_sun_color"),
            p.uniform("u_ambient"),
            p.uniform("u_eye"),
            p.uniform("u_fog"),
            p.uniform("u_light_position"),
            p.uniform("u_light_color"),
            p.uniform("u_light_direction"),
            p.uniform("u_light_cone")};
}

ScenePass::ScenePass()
    : depth_(kDepthVertex, kDepthFragment, "shadow depth"), sky_(kSkyVertex, kSkyFragment, "sky") {
    // One program per slot count, in the ascending order of kLitSlots. local_light_uniforms relies
    // on that order to find the smallest fit, and draw_batches on index 0 being the variant
    // without local lights.
    for (std::size_t slots : kLitSlots) {
        LitProgram& p = lit_.emplace_back();
        p.program = Program(kLitVertex, lit_fragment_source(slots),
                            "lit with " + std::to_string(slots) + " lights");
        p.u = lit_uniforms(p.program);
        p.slots = slots;
    }
    depth_u_ = {depth_.uniform("u_light_view_proj")};
    sky_u_ = {sky_.uniform("u_inv_view_proj"), sky_.uniform("u_color"),
              sky_.uniform("u_use_texture"),   sky_.uniform("u_texture"),
              sky_.uniform("u_rotation"),      sky_.uniform("u_fog")};
    for (const LitProgram& p : lit_) {
        // A sampler's unit is stored in the program, so setting it once is enough. The two
        // samplers need different units even with shadows off, because GL refuses to draw when
        // samplers of different types share one.
        p.program.use();
        glUniform1i(p.u.texture, 0);
        glUniform1i(p.u.shadow, 1);
    }
    sky_.use();
    glUniform1i(sky_u_.texture, 0);
    glGenBuffers(1, &instance_vbo_);
    // The sky has no vertex data, but a core profile still wants a vertex array bound for a draw.
    glGenVertexArrays(1, &sky_vao_);
}

ScenePass::~ScenePass() {
    // The context has to be current here. Names that were never made are 0, which the delete calls
    // skip.
    for (auto& [name, m] : meshes_) release(m);
    glDeleteBuffers(1, &instance_vbo_);
    glDeleteVertexArrays(1, &sky_vao_);
    glDeleteFramebuffers(1, &shadow_fbo_);
    glDeleteTextures(1, &shadow_texture_);
}

void ScenePass::sync_meshes(const MeshLibrary& library) {
    if (library.revision() == mesh_revision_) return;
    mesh_revision_ = library.revision();
    // Only the names the library replaced or removed change. A replaced mesh (an animated one is
    // replaced every frame) is uploaded again into its own buffers, so the batches that point at
    // it stay; a removed one is dropped with its batches.
    std::vector<const GpuMesh*> gone;
    // Comparing the shared pointers tells whether the library holds different data under the name.
    // An entry remembered as missing has a null source: it matches while the name stays absent and
    // is uploaded here once the mesh appears. Forgetting the logged name lets a later
    // disappearance be reported again.
    for (auto& [name, m] : meshes_) {
        std::shared_ptr<const MeshData> now = library.find_shared(name);
        if (now == m.source) continue;
        if (now) {
            missing_logged_.erase(name);
            upload(m, std::move(now));
        } else {
            gone.push_back(&m);
        }
    }
    if (gone.empty()) return;
    auto is_gone = [&](const GpuMesh* m) {
        return std::find(gone.begin(), gone.end(), m) != gone.end();
    };
    std::vector<Batch> kept;
    // Batches are found by their position in the vector, so taking some out shifts the rest and
    // the index has to be rebuilt along with it.
    batch_index_.clear();
    for (Batch& b : batches_) {
        if (is_gone(b.mesh)) continue;
        batch_index_[{b.mesh, b.submesh, b.material}] = kept.size();
        kept.push_back(std::move(b));
    }
    batches_ = std::move(kept);
    // The entries go last, since the batches and the gone list point into them.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (is_gone(&it->second)) {
            release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void ScenePass::release(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    // Zeroed names make a later upload treat the mesh as fresh, and a second release does nothing.
    m.vao = m.vbo = m.ibo = 0;
}

const ScenePass::GpuMesh* ScenePass::mesh(const MeshLibrary& library, const std::string& name) {
    // An entry with a null source is a mesh known to be missing, so its renderers cost one lookup
    // per frame and no new warning. sync_meshes fills the entry when the library gains the name.
    // Callers get null for a mesh that is not there and have to check.
    if (auto it = meshes_.find(name); it != meshes_.end())
        return it->second.source ? &it->second : nullptr;
    std::shared_ptr<const MeshData> data = library.find_shared(name);
    GpuMesh& m = meshes_[name];
    if (!data) {
        if (missing_logged_.insert(name).second)
            log_warning("render: there is no mesh '" + name + "'; its renderers draw nothing");
        return nullptr;
    }
    upload(m, std::move(data));
    return &m;
}

void ScenePass::upload(GpuMesh& m, std::shared_ptr<const MeshData> source) {
    // Holding the source keeps the data alive and gives sync_meshes the pointer it compares
    // against.
    m.source = std::move(source);
    const MeshData* data = m.source.get();
    m.submeshes.clear();
    std::vector<std::uint32_t> indices;
    // The sub-meshes share one index buffer, each as a range of it: lists of 36 and 12 indices
    // become the ranges (0, 36) and (36, 12). An index past the last vertex is replaced by 0, so
    // the GPU does not read beyond the vertex buffer.
    for (const auto& sub : data->submeshes) {
        m.submeshes.push_back({std::uint32_t(indices.size()), std::uint32_t(sub.size())});
        for (std::uint32_t i : sub) indices.push_back(i < data->vertices.size() ? i : 0);
    }
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const MeshVertex& v : data->vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
              std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
              std::max(hi.z, v.position.z)};
    }
    // The sphere goes around the bounding box: its radius is half the diagonal, so a cube of edge
    // 1 gets 0.87. An empty mesh would leave lo and hi at their huge starting values, hence the
    // zeros.
    m.center = data->vertices.empty() ? Vec3{} : (lo + hi) * 0.5f;
    m.radius = data->vertices.empty() ? 0 : distance(lo, hi) * 0.5f;
    m.extent = data->vertices.empty() ? Vec3{} : hi - lo;

    const bool fresh = m.vao == 0;
    if (fresh) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    // The vertex array has to be bound before the index buffer, because it records that binding.
    // The same holds for the attribute pointers below.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    // A mesh uploaded again is likely to change again (an animated one).
    const GLenum usage = fresh ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data->vertices.size() * sizeof(MeshVertex)),
                 data->vertices.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), usage);
    // A repeated upload replaces the contents of the same buffer names, so the attribute setup
    // recorded the first time still holds.
    if (!fresh) {
        glBindVertexArray(0);
        return;
    }
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, u)));
    // The instance attributes (4 to 7 model, 8 to 10 normal matrix, 11 emission) are just enabled
    // here and set to advance once per instance. Their pointers change with each draw and come
    // from bind_instances.
    for (GLuint loc = 4; loc <= 11; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
}

void ScenePass::add(const GpuMesh& m, std::size_t submesh, const Material* material,
                    const Mat4& model, Vec3 position, Vec3 scale, Quat rotation, float emission) {
    // An empty sub-mesh makes no batch.
    if (submesh >= m.submeshes.size() || m.submeshes[submesh].count == 0) return;
    // The bounding sphere in the world: the mesh's centre is scaled, then turned, then moved, in
    // the order the model matrix applies.
    float radius = m.radius * max_scale(scale);
    Vec3 center = position + rotation * engine::scale(m.center, scale);
    bool transparent = material && material->color.a < 0.99f;
    bool seen = camera_frustum_.sphere_visible(center, radius);
    // Flat ground (the floor, roads, pavements) shades nothing below it: it only receives.
    Vec3 rx = rotation * Vec3{1, 0, 0}, ry = rotation * Vec3{0, 1, 0},
         rz = rotation * Vec3{0, 0, 1};
    // The height of the turned box, summed from what each of its axes adds vertically. A slab of
    // 10 x 0.1 x 10 lying flat measures 0.1 and casts nothing; stood on its edge it measures 10
    // and does.
    float height = std::abs(rx.y * m.extent.x * scale.x) + std::abs(ry.y * m.extent.y * scale.y) +
                   std::abs(rz.y * m.extent.z * scale.z);
    // Testing shadows_on_ first matters, because light_frustum_ is set just in frames with shadows
    // and is stale otherwise. Particles come without a material and so cast nothing.
    bool casts = shadows_on_ && !transparent && material && height > kFlatHeight &&
                 !material->is_keyword_enabled("_EMISSION") &&
                 light_frustum_.sphere_visible(center, radius);
    // An object off the screen is still kept if its shadow may fall into view.
    if (!seen && !casts) return;

    BatchKey key{&m, submesh, material};
    // The new key gets the position its batch is about to take at the end of batches_. An existing
    // key leaves the index untouched.
    auto [it, made] = batch_index_.try_emplace(key, batches_.size());
    if (made) {
        Batch b;
        b.mesh = &m;
        b.submesh = submesh;
        b.material = material;
        batches_.push_back(std::move(b));
    }
    Batch& b = batches_[it->second];
    // The first instance of a frame empties the batch. Batches nobody touches keep their old
    // lists, so readers have to check last_used before using them.
    if (b.last_used != frame_) {
        b.last_used = frame_;
        b.seen.clear();
        b.casting.clear();
        b.nearest = 1e30f;
        b.lit_by_local = false;
    }
    // Set anew on every add, as the material's alpha may have changed since the batch was made.
    b.transparent = transparent;

    Instance in;
    // The matrix goes to the shader as it lies in memory, column by column.
    std::memcpy(in.model, model.data(), sizeof in.model);
    // Normals turn with the rotation and scale by the inverse scale (then get normalised).
    auto inv = [](float s) { return std::abs(s) > 1e-12f ? 1 / s : 0.0f; };
    // These are the columns of the rotation times the inverse scale. With no rotation and a scale
    // of (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0) and stays at right angles to the
    // stretched face. An axis scaled to zero gives 0 and not infinity.
    Vec3 nx = rotation * Vec3{inv(scale.x), 0, 0};
    Vec3 ny = rotation * Vec3{0, inv(scale.y), 0};
    Vec3 nz = rotation * Vec3{0, 0, inv(scale.z)};
    const float normal[9] = {nx.x, nx.y, nx.z, ny.x, ny.y, ny.z, nz.x, nz.y, nz.z};
    std::memcpy(in.normal, normal, sizeof in.normal);
    in.emission = emission;
    if (seen) {
        // Drawn with the local lights only where one of them reaches it.
        if (!b.lit_by_local)
            b.lit_by_local = std::any_of(local_.begin(), local_.end(), [&](const LocalLight& l) {
                // The object's sphere and the light's reach overlap. One hit marks the whole
                // batch, because a batch is one draw with one program.
                return distance(center, l.position) < radius + l.range;
            });
        b.seen.push_back(in);
        // Measured to the near side of the sphere, so it turns negative when the eye is inside it.
        // draw_batches orders whole batches by this value.
        b.nearest = std::min(b.nearest, distance(center, eye_) - radius);
    }
    // Kept apart from seen, since an instance may belong to either list or to both.
    if (casts) b.casting.push_back(in);
}

void ScenePass::bind_instances(std::size_t first) {
    // GL 3.3 has no draw call that starts at a given instance, so the pointers themselves are
    // moved to the batch's first one. They take the buffer bound here and are stored in the bound
    // vertex array, so the mesh's has to be bound before this call.
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    const GLsizei stride = sizeof(Instance);
    const std::size_t base = first * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(
            8 + c, 3, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(base + offsetof(Instance, normal) + c * 3 * sizeof(float)));
    glVertexAttribPointer(11, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, emission)));
}

void ScenePass::draw_batches(bool shadow_pass, bool transparent, TextureCache& textures,
                             const TextureLibrary& library, FrameStats& stats) {
    // The member vector is reused from call to call, which spares an allocation per pass.
    std::vector<std::size_t>& order = order_;
    order.clear();
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        const Batch& b = batches_[i];
        if (b.last_used != frame_ || b.transparent != transparent) continue;
        if ((shadow_pass ? b.casting : b.seen).empty()) continue;
        order.push_back(i);
    }
    // Transparent far first, so nearer glass blends over farther; opaque near first, so the
    // depth test spares what lies behind.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // In the shadow pass, a batch with nothing on screen still has its starting distance of
        // 1e30 and goes last among the opaque ones.
        return transparent ? batches_[a].nearest > batches_[b].nearest
                           : batches_[a].nearest < batches_[b].nearest;
    });
    const LitProgram* in_use = nullptr;
    for (std::size_t i : order) {
        const Batch& b = batches_[i];
        const std::vector<Instance>& list = shadow_pass ? b.casting : b.seen;
        glBindVertexArray(b.mesh->vao);
        bind_instances(shadow_pass ? b.casting_first : b.seen_first);
        if (!shadow_pass) {
            // Batches out of reach of the local lights take variant 0, without their loop. The
            // others take the variant that local_light_uniforms chose and filled, so that has to
            // run before this pass.
            const LitProgram& p = lit_[b.lit_by_local ? lit_variant_ : 0];
            if (&p != in_use) {
                p.program.use();
                in_use = &p;
            }
            const LitUniforms& u = p.u;
            const Material* m = b.material;
            // A null material marks the particles: they take their fixed colour, no texture, and
            // emission on. As add stores an emission of 1 for them, the shader shows the colour
            // unlit.
            color_uniform(u.color, m ? m->color : kParticleColor);
            glUniform2f(u.tex_offset, m ? m->main_texture_offset.x : 0,
                        m ? m->main_texture_offset.y : 0);
            glUniform1i(u.emission, !m || m->is_keyword_enabled("_EMISSION") ? 1 : 0);
            GLuint texture = m ? textures.get(library, m->main_texture) : 0;
            glUniform1i(u.use_texture, texture ? 1 : 0);
            // The unit is chosen explicitly because draw binds the shadow map through unit 1
            // before this pass.
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture);
        }
        const GpuMesh::Range& range = b.mesh->submeshes[b.submesh];
        // The range counts indices while GL wants a byte offset, at 4 bytes per index: a range
        // starting at 36 begins at byte 144.
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(range.count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(std::size_t(range.first) * 4),
                                GLsizei(list.size()));
        ++stats.draw_calls;
        stats.triangles += std::int64_t(range.count / 3) * std::int64_t(list.size());
    }
    glBindVertexArray(0);
}

void ScenePass::local_light_uniforms(const std::vector<LocalLight>& local) {
    // With no lights the variant stays 0, and no batch is marked as lit by one. Otherwise the
    // smallest program that holds them is taken: three lights get the one with 4 slots. There may
    // be at most kLocalLightSlots lights, or the search and the arrays below would overrun.
    lit_variant_ = 0;
    if (local.empty()) return;
    while (lit_[lit_variant_].slots < local.size()) ++lit_variant_;
    const LitProgram& p = lit_[lit_variant_];
    std::array<float, kLocalLightSlots * 4> position{};
    std::array<float, kLocalLightSlots * 3> color{}, direction{};
    std::array<float, kLocalLightSlots * 2> cone{};
    // Empty slots add nothing: no colour, and a cone that takes every direction.
    for (std::size_t i = 0; i < kLocalLightSlots; ++i) {
        // The edges have to differ, as smoothstep is undefined for equal ones. A cosine is never
        // below -1, so from -2 to -1 the result is 1 for every direction.
        cone[i * 2] = -2;
        cone[i * 2 + 1] = -1;
    }
    for (std::size_t i = 0; i < local.size(); ++i) {
        const LocalLight& l = local[i];
        // The inverse square of the range saves the shader a division. A range of 10 gives 0.01,
        // so at 5 m the falloff starts from 1 - 25 * 0.01 = 0.75.
        const float at[4] = {l.position.x, l.position.y, l.position.z, 1 / (l.range * l.range)};
        std::copy(std::begin(at), std::end(at), position.begin() + std::ptrdiff_t(i * 4));
        const float c[3] = {l.color.x * kLocalLightScale, l.color.y * kLocalLightScale,
                            l.color.z * kLocalLightScale};
        std::copy(std::begin(c), std::end(c), color.begin() + std::ptrdiff_t(i * 3));
        const float d[3] = {l.direction.x, l.direction.y, l.direction.z};
        std::copy(std::begin(d), std::end(d), direction.begin() + std::ptrdiff_t(i * 3));
        // The outer edge comes first: its angle is the wider one, so its cosine is the smaller, as
        // smoothstep needs.
        cone[i * 2] = l.cos_outer;
        cone[i * 2 + 1] = l.cos_inner;
    }
    // The program's full slot count is sent, not the number of lights, so that the empty slots
    // overwrite what an earlier frame left there.
    const GLsizei n = GLsizei(p.slots);
    p.program.use();
    glUniform4fv(p.u.light_position, n, position.data());
    glUniform3fv(p.u.light_color, n, color.data());
    glUniform3fv(p.u.light_direction, n, direction.data());
    glUniform2fv(p.u.light_cone, n, cone.data());
}

void ScenePass::make_shadow_map(int size) {
    // The map is remade just when its size changes. Size 0 frees it and makes none, which is how
    // turning shadows off gives the memory back.
    if (size == shadow_size_) return;
    glDeleteFramebuffers(1, &shadow_fbo_);
    glDeleteTextures(1, &shadow_texture_);
    shadow_fbo_ = shadow_texture_ = 0;
    shadow_size_ = size;
    if (size == 0) return;
    glGenTextures(1, &shadow_texture_);
    glBindTexture(GL_TEXTURE_2D, shadow_texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The compare mode is what makes the texture usable through a sampler2DShadow: a lookup
    // returns 1 where the given depth is at most the stored one. With linear filtering it blends
    // the neighbouring results into a softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadow_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture_, 0);
    // There is no colour attachment, and GL 3.3 counts the framebuffer as incomplete unless
    // drawing and reading colour are switched off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ScenePass::draw(Engine& engine, Renderer& renderer, TextureCache& textures, int width,
                     int height, FrameStats& stats) {
    // Advancing the frame makes every batch stale at once, so none has to be cleared by hand.
    ++frame_;
    double gather_begin = thread_cpu_ms();
    MeshLibrary& meshes = engine.system<MeshLibrary>();
    TextureLibrary& texture_library = engine.system<TextureLibrary>();
    // This has to come before any mesh is looked up, since it may erase entries that pointers of
    // this frame would refer to.
    sync_meshes(meshes);
    textures.sync(texture_library);
    const RenderSettings& settings = renderer.settings();

    Camera* camera = renderer.drawing_camera();
    Color clear = settings.fog ? settings.fog_color : Color{0.05f, 0.05f, 0.07f, 1};
    glViewport(0, 0, width, height);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClearDepth(1);
    // glClear leaves the depth buffer alone while depth writes are off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The clear comes before this check, so without a camera the screen shows the plain background
    // and not the last frame.
    if (!camera || width <= 0 || height <= 0) return;

    eye_ = camera->transform().position();
    Quat eye_rotation = camera->transform().rotation();
    Mat4 view = view_matrix(eye_, eye_rotation);
    Mat4 projection =
        perspective(camera->field_of_view, float(width) / float(height), kNearPlane, kFarPlane);
    Mat4 view_proj = projection * view;
    camera_frustum_ = Frustum::of(view_proj);

    // The sun: the first enabled directional light. The others are the point and spot lights.
    Light* sun = nullptr;
    // The exact type is compared, so a class derived from Light is not taken for one. Further
    // directional lights after the first are ignored.
    lights_.clear();
    for (Behaviour* b : engine.behaviours())
        if (typeid(*b) == typeid(Light) && b->is_active_and_enabled()) {
            auto* light = static_cast<Light*>(b);
            if (light->type != LightType::directional)
                lights_.push_back(light);
            else if (!sun)
                sun = light;
        }
    local_ = select_local_lights(lights_, camera_frustum_, eye_);
    ShadowQuality quality = shadow_quality(renderer.quality_level());
    shadows_on_ = sun && sun->shadows && quality.map_size > 0;
    make_shadow_map(shadows_on_ ? quality.map_size : 0);
    // Without a sun the direction is a mere placeholder, as its colour is then sent as zero.
    Vec3 sun_dir = sun ? sun->transform().forward() : Vec3{0, -1, 0};
    Mat4 light_view_proj;
    if (shadows_on_) {
        // The box sits ahead of the eye, where the shadows are looked at. At a distance of 100 its
        // centre is 40 m in front and half its width is 60 m, so under a high sun and a level view
        // it spans about 20 m behind to 100 m ahead.
        Vec3 center = eye_ + eye_rotation * Vec3{0, 0, quality.distance * 0.4f};
        Quat light_rotation = sun->transform().rotation();
        // Stepping back against the light by half the depth, 300 m, puts the centre in the middle
        // of the box, so casters between it and the sun are caught too.
        Mat4 light_view = view_matrix(center - sun_dir * (kShadowDepth / 2), light_rotation);
        float half = quality.distance * 0.6f;
        light_view_proj = orthographic(half, half, 0.1f, kShadowDepth) * light_view;
        light_frustum_ = Frustum::of(light_view_proj);
    }

    // Gather: every enabled renderer's sub-meshes, and the playing particle bursts.
    const GpuMesh* particle = mesh(meshes, "cube");
    for (Behaviour* b : engine.behaviours()) {
        const std::type_info& type = typeid(*b);
        if (type == typeid(MeshRenderer)) {
            auto* r = static_cast<MeshRenderer*>(b);
            if (!r->is_active_and_enabled() || r->materials.empty()) continue;
            const GpuMesh* m = mesh(meshes, r->mesh);
            if (!m) continue;
            Transform& t = r->transform();
            Vec3 position = t.position(), scale = t.lossy_scale();
            Quat rotation = t.rotation();
            Mat4 model = trs(position, rotation, scale);
            for (std::size_t i = 0; i < m->submeshes.size(); ++i) {
                // When there are fewer materials than sub-meshes the last one repeats: three
                // sub-meshes with two materials use 0, 1, 1. An empty slot is skipped here,
                // because add takes a null material to mean a particle.
                const Material* material = r->materials[std::min(i, r->materials.size() - 1)].get();
                if (material) add(*m, i, material, model, position, scale, rotation, r->emission);
            }
        } else if (type == typeid(ParticleBurst) && particle) {
            auto* burst = static_cast<ParticleBurst*>(b);
            float t = burst->elapsed();
            // A burst whose elapsed time is negative draws nothing.
            if (t < 0 || !burst->is_active_and_enabled()) continue;
            Vec3 origin = burst->transform().position();
            float life = burst->duration > 0 ? std::clamp(t / burst->duration, 0.0f, 1.0f) : 1;
            // The cubes shrink over the burst's life from 0.3 to 0.09. A duration of 0 counts as
            // the end of it.
            float size = kParticleSize * (1 - 0.7f * life);
            for (int i = 0; i < burst->count; ++i) {
                // Each particle's path is worked out afresh from its index and the elapsed time,
                // so no state is kept between frames. It flies outwards at 1.5 to 4 and starts
                // upwards at 3 to 7, with 4.9 t² as the fall. One rising at 5 is 0.1 above its
                // origin at t = 1.
                float angle = particle_hash(i, 0) * 2 * std::numbers::pi_v<float>;
                float out = 1.5f + 2.5f * particle_hash(i, 1), up = 3 + 4 * particle_hash(i, 2);
                Vec3 p = origin + Vec3{std::cos(angle) * out * t, up * t - 4.9f * t * t,
                                       std::sin(angle) * out * t};
                Quat spin = Quat::euler(0, 360 * particle_hash(i, 3) + 400 * t, 0);
                Vec3 s{size, size, size * 0.3f};
                add(*particle, 0, nullptr, trs(p, spin, s), p, s, spin, 1);
            }
        }
    }

    // One stream of every instance of the frame, uploaded only when it changed. Opaque instances
    // go near first, so the depth test spares the pixels behind them.
    frame_instances_.clear();
    for (Batch& b : batches_) {
        if (b.last_used != frame_) continue;
        if (!b.transparent)
            std::sort(b.seen.begin(), b.seen.end(), [&](const Instance& x, const Instance& y) {
                return square_distance(x, eye_) < square_distance(y, eye_);
            });
        // The offsets count instances from the start of the shared buffer and hold for this frame
        // alone. bind_instances turns them into bytes, so the buffer has to keep exactly this
        // order.
        b.seen_first = frame_instances_.size();
        frame_instances_.insert(frame_instances_.end(), b.seen.begin(), b.seen.end());
        b.casting_first = frame_instances_.size();
        frame_instances_.insert(frame_instances_.end(), b.casting.begin(), b.casting.end());
    }
    stats.gather_ms += thread_cpu_ms() - gather_begin;

    // Fresh storage for each upload (orphaning): the driver may still read the previous frame's.
    bool same = uploaded_instances_.size() == frame_instances_.size() &&
                (frame_instances_.empty() ||
                 std::memcmp(uploaded_instances_.data(), frame_instances_.data(),
                             frame_instances_.size() * sizeof(Instance)) == 0);
    // A still scene under a still camera gives the same bytes and skips the upload. With nothing
    // to draw, both the buffer and its copy stay as they were and remain in step.
    if (!same && !frame_instances_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
        // The capacity grows and never shrinks, so most uploads ask the driver for a block of the
        // same size.
        instance_capacity_ = std::max(instance_capacity_, frame_instances_.size());
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instance_capacity_ * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(frame_instances_.size() * sizeof(Instance)),
                        frame_instances_.data());
        uploaded_instances_ = frame_instances_;
    }

    glEnable(GL_DEPTH_TEST);
    // The sky is drawn at depth 1, equal to the cleared depth, and would fail a strict less-than
    // test.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The meshes wind counter-clockwise in the engine's left-handed frame, which the view's
    // mirror turns clockwise on the screen.
    glFrontFace(GL_CW);
    // This function ends with blending switched on, so the opaque draws have to turn it off again.
    glDisable(GL_BLEND);

    if (shadows_on_) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
        glViewport(0, 0, shadow_size_, shadow_size_);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Both sides of a face are drawn, so open meshes and single sheets cast a shadow whichever
        // way they face the sun.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the light, more so on steep faces. Together with the
        // shader's bias this keeps surfaces from shadowing themselves.
        glPolygonOffset(1.5f, 2.0f);
        depth_.use();
        glUniformMatrix4fv(depth_u_.light_view_proj, 1, GL_FALSE, light_view_proj.data());
        draw_batches(true, false, textures, texture_library, stats);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The shadow pass changed both the target and the viewport, and the scene needs the
        // window's back.
        glViewport(0, 0, width, height);
    }

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows_on_ ? shadow_texture_ : 0);
    // Uniform values belong to a program, and one frame may draw with two variants, so each gets
    // the shared values.
    for (const LitProgram& p : lit_) {
        const LitUniforms& u = p.u;
        p.program.use();
        glUniformMatrix4fv(u.view_proj, 1, GL_FALSE, view_proj.data());
        glUniformMatrix4fv(u.light_view_proj, 1, GL_FALSE, light_view_proj.data());
        glUniform1i(u.shadows, shadows_on_ ? 1 : 0);
        vec3_uniform(u.sun_dir, sun_dir);
        // Ambient and sun share the light so a face turned to the sun is not overexposed.
        vec3_uniform(u.sun_color, sun ? rgb(sun->color, sun->intensity * 0.6f) : Vec3{});
        vec3_uniform(u.ambient,
                     rgb(settings.ambient_sky_color, settings.ambient_intensity * 0.55f));
        vec3_uniform(u.eye, eye_);
        // A density of 0 in w is the shader's sign for no fog.
        glUniform4f(u.fog, settings.fog_color.r, settings.fog_color.g, settings.fog_color.b,
                    settings.fog ? settings.fog_density : 0);
    }
    local_light_uniforms(local_);
    draw_batches(false, false, textures, texture_library, stats);

    // The sky fills what the opaque scene left at the far plane.
    if (const Material* sky = settings.skybox.get()) {
        // The sky leaves the depth buffer as it is, and its triangle is drawn whichever way it
        // winds.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        sky_.use();
        Mat4 turn_only = view;
        // Without the translation the inverse gives points around the origin, which are the rays
        // themselves, so the sky turns with the camera but never shifts as it moves.
        turn_only.at(0, 3) = turn_only.at(1, 3) = turn_only.at(2, 3) = 0;
        Mat4 inv = inverse(projection * turn_only);
        glUniformMatrix4fv(sky_u_.inv_view_proj, 1, GL_FALSE, inv.data());
        color_uniform(sky_u_.color, sky->color);
        GLuint texture = textures.get(texture_library, sky->main_texture);
        glUniform1i(sky_u_.use_texture, texture ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        // The setting is in degrees, and the shader adds radians to the angle.
        glUniform1f(sky_u_.rotation,
                    sky->get_float("_Rotation") * std::numbers::pi_v<float> / 180.0f);
        glUniform4f(sky_u_.fog, settings.fog_color.r, settings.fog_color.g, settings.fog_color.b,
                    settings.fog ? 1.0f : 0.0f);
        glBindVertexArray(sky_vao_);
        // The shader makes the corners from the vertex number: (-1, -1), (3, -1) and (-1, 3), a
        // triangle that covers the whole screen.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.draw_calls;
        ++stats.triangles;
        glBindVertexArray(0);
        glEnable(GL_CULL_FACE);
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still hidden by opaque ones but write no depth, so one pane cannot
    // cut out another drawn after it.
    glDepthMask(GL_FALSE);
    draw_batches(false, true, textures, texture_library, stats);
    // Depth writes come back on, while the depth test and culling stay off and blending stays on
    // for whatever draws next.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    // Groups unused for a while (an unloaded scene's) are dropped.
    if (frame_ % kBatchKeepFrames == 0) {
        // For example, a batch last used in frame 299 is 1 frame old at the check in frame 300 and
        // stays, then is 301 old in frame 600 and goes. The index is rebuilt because the survivors
        // move up.
        std::vector<Batch> kept;
        batch_index_.clear();
        for (Batch& b : batches_)
            if (frame_ - b.last_used < kBatchKeepFrames) {
                batch_index_[{b.mesh, b.submesh, b.material}] = kept.size();
                kept.push_back(std::move(b));
            }
        batches_ = std::move(kept);
    }
}

}  // namespace engine::gl
