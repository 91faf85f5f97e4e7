/*
 * Renders a ready-made draw list's 3D scene with OpenGL. draw() drops meshes that are gone, sizes
 * the shadow maps, uploads the instances and fills one shadow map; draw_view() then clears the
 * target and draws opaque batches, sky and transparent batches. draw_offscreen() reaches
 * draw_view() without the shadow step. Shadow and scene batches alike go through draw_batches(),
 * which points a mesh's vertex array into the shared instance buffer. Instances must therefore be
 * uploaded before any batch, and local_light_uniforms() must run before lit batches, because it
 * picks the program they use.
 */
#include "engine/render/gl/gl_scene.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine::gl {

namespace {

// A point or spot light of intensity 1 lights a surface facing it, close by, as brightly as the
// sun of intensity 1 does (the sun's share of the light, as the ambient takes the rest).
constexpr float kLocalLightScale = 0.6f;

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
layout(location = 12) in float i_opacity;
uniform mat4 u_view_proj;
uniform mat4 u_light_view_proj;
uniform vec3 u_sun_dir;
out vec3 v_world;
out vec3 v_normal;
out float v_facing;
out float v_emission;
out float v_opacity;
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
    v_opacity = i_opacity;
    v_color = a_color;
    v_uv = a_uv;
    v_light = u_light_view_proj * world;
    gl_Position = u_view_proj * world;
}
)";

// Light is ambient plus sun times facing times shadow, plus the local lights. A point outside the
// shadow map counts as lit, and the depth bias grows as the surface turns away from the sun. A
// local light fades with the square of 1 - d²/range²: at distance 5 of range 10 that is 0.75² =
// 0.5625. Fog keeps exp(-(density * distance)²) of the colour, so density 0.01 at distance 100
// leaves about 0.37. Fully emissive fragments skip the lighting but still take the fog.
const char* kLitFragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in float v_facing;
in float v_emission;
in float v_opacity;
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
    o_color = vec4(c, base.a * v_opacity);
}
)";

// The lit fragment shader with `slots` point and spot lights (0: none). A software rasteriser
// runs every round of the lights' loop, lit or not, so a frame picks the smallest that holds its
// lights, and what no light reaches draws with none.
std::string lit_fragment_source(std::size_t slots) {
    std::string source = kLitFragment;
    // GLSL wants #version ahead of everything else, so the define goes in just after the first
    // line break. With 0 slots the #if blocks remove the light arrays, which could not have size
    // zero.
    source.insert(source.find('\n') + 1, "#define LIGHT_SLOTS " + std::to_string(slots) + "\n");
    return source;
}

// The light slots of the lit programs.
constexpr std::array<std::size_t, 4> kLitSlots = {0, 2, 4, kLocalLightSlots};

// Uses attribute locations 0 and 4 just as the lit shader does, so the same vertex arrays serve
// both programs. A location changed in one must change in the other and in upload() and
// bind_instances().
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 4) in mat4 i_model;
uniform mat4 u_light_view_proj;
void main() { gl_Position = u_light_view_proj * (i_model * vec4(a_position, 1.0)); }
)";

// Empty on purpose: the shadow pass has no colour target, and the rasteriser writes the depth
// without the shader's help.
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

// The ray is used as a plain direction, with no eye position subtracted. Straight up gives v = 0,
// the horizon 0.5 and straight down 1. Reading level 0 explicitly avoids a seam where atan wraps
// round, since the jump in u would otherwise select a tiny mip level. Without a texture the colour
// goes from 1.18 times at the horizon to 0.82 times from d.y = 2/3 upwards. Here u_fog.w is only a
// switch: fog is full at and below the horizon and gone from d.y = 1/6.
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

// Like every glUniform call, this writes to the program in use, so the caller must have made the
// right one current.
void vec3_uniform(GLint at, Vec3 v) {
    glUniform3f(at, v.x, v.y, v.z);
}

void color_uniform(GLint at, Color c) {
    glUniform4f(at, c.r, c.g, c.b, c.a);
}

}  // namespace

// The initialiser is positional and every field is a GLint, so the order must match the
// declaration of LitUniforms; a swapped pair would still compile. A uniform that the linked
// program lacks, such as the light arrays with 0 slots, gets location -1, which GL ignores when it
// is set.
ScenePass::LitUniforms ScenePass::lit_uniforms(const Program& p) {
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

// Needs a current GL context.
ScenePass::ScenePass()
    : depth_(kDepthVertex, kDepthFragment, "shadow depth"), sky_(kSkyVertex, kSkyFragment, "sky") {
    // The order of kLitSlots becomes the order of lit_, which other methods rely on: index 0 must
    // be the program without lights, and the slot counts must rise so that the first one large
    // enough is also the smallest.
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
    // Sampler units are stored in the program, so setting them once is enough: colour textures on
    // unit 0, the shadow map on unit 1. The two must differ, because GL refuses to draw when
    // samplers of different types share a unit.
    for (const LitProgram& p : lit_) {
        p.program.use();
        glUniform1i(p.u.texture, 0);
        glUniform1i(p.u.shadow, 1);
    }
    sky_.use();
    glUniform1i(sky_u_.texture, 0);
    glGenBuffers(1, &instance_vbo_);
    glGenVertexArrays(1, &sky_vao_);
}

// The context must still be current here. Names that are still 0, such as those of shadow maps
// never made, are ignored by the delete calls.
ScenePass::~ScenePass() {
    for (auto& [name, m] : meshes_) release(m);
    glDeleteBuffers(1, &instance_vbo_);
    glDeleteVertexArrays(1, &sky_vao_);
    for (ShadowMap& map : shadow_maps_) {
        glDeleteFramebuffers(1, &map.fbo);
        glDeleteTextures(1, &map.texture);
    }
}

void ScenePass::release(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    // upload() takes a zero vertex array to mean that nothing has been made yet.
    m.vao = m.vbo = m.ibo = 0;
}

// A name seen for the first time gets an empty entry, whose null source differs from the mesh's
// and so triggers the upload.
const ScenePass::GpuMesh& ScenePass::mesh(const DrawMesh& m) {
    GpuMesh& gpu = meshes_[m.name];
    // Compares pointers, not contents: data edited in place behind the same pointer would not be
    // noticed. Keeping the shared_ptr in the entry also stops a new mesh from being allocated at
    // the old address and passing for the old one.
    if (gpu.source != m.source) upload(gpu, m.source);
    return gpu;
}

void ScenePass::upload(GpuMesh& m, std::shared_ptr<const MeshData> source) {
    m.source = std::move(source);
    const MeshData* data = m.source.get();
    // The sub-meshes end to end, as the list's index ranges count them.
    std::vector<std::uint32_t> indices;
    // An index past the last vertex becomes 0, so the GPU does not fetch beyond the buffer: with 4
    // vertices, index 7 turns into 0. The entry is replaced rather than dropped, which keeps the
    // later sub-meshes' ranges in place.
    for (const auto& sub : data->submeshes)
        for (std::uint32_t i : sub) indices.push_back(i < data->vertices.size() ? i : 0);
    const bool fresh = m.vao == 0;
    if (fresh) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    // The vertex array has to be bound before the index buffer, because that binding is recorded
    // in it. Otherwise the index buffer would attach to whichever array was bound before.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    // A mesh uploaded again is likely to change again (an animated one).
    const GLenum usage = fresh ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data->vertices.size() * sizeof(MeshVertex)),
                 data->vertices.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), usage);
    // Refilling keeps the buffer names, so the attribute pointers and the index binding recorded
    // the first time still hold.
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
    // Locations 4 to 12 advance once per instance: 4 to 7 are the columns of the model matrix, 8
    // to 10 those of the normal matrix, then emission and opacity. Their pointers are left to
    // bind_instances(), which must run before each draw.
    for (GLuint loc = 4; loc <= 12; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
}

// Makes instance `first` the shader's instance 0 by shifting every pointer by that many strides,
// as GL 3.3 has no draw call with a base instance. The pointers are stored in the bound vertex
// array, so the mesh's own must be bound first.
void ScenePass::bind_instances(std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    const GLsizei stride = sizeof(DrawInstance);
    const std::size_t base = first * sizeof(DrawInstance);
    // No offsetof here: this relies on the model matrix being the first member of DrawInstance,
    // with 16 floats stored column by column. Column 1 then starts 16 bytes in.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(
            8 + c, 3, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(base + offsetof(DrawInstance, normal) + c * 3 * sizeof(float)));
    glVertexAttribPointer(11, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(DrawInstance, emission)));
    glVertexAttribPointer(12, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(DrawInstance, opacity)));
}

void ScenePass::upload_instances(const std::vector<DrawInstance>& instances) {
    // Fresh storage for each upload (orphaning): the driver may still read the previous frame's.
    bool same = uploaded_instances_.size() == instances.size() &&
                (instances.empty() || std::memcmp(uploaded_instances_.data(), instances.data(),
                                                  instances.size() * sizeof(DrawInstance)) == 0);
    // With an empty list both the buffer and its copy keep their former contents, so the two still
    // agree for the next comparison.
    if (same || instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    // The capacity only grows: after 100 instances, a frame with 60 still allocates room for 100
    // and fills the first 60.
    instance_capacity_ = std::max(instance_capacity_, instances.size());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instance_capacity_ * sizeof(DrawInstance)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instances.size() * sizeof(DrawInstance)),
                    instances.data());
    uploaded_instances_ = instances;
}

// Draws the batches in the order given, which matters for blending. In the shadow pass the caller
// has already made the depth program current, and colours, textures and lights are skipped.
void ScenePass::draw_batches(const std::vector<DrawBatch>& batches, bool shadow_pass,
                             TextureCache& textures, const TextureLibrary& library) {
    const LitProgram* in_use = nullptr;
    for (const DrawBatch& b : batches) {
        glBindVertexArray(mesh(*b.mesh).vao);
        bind_instances(b.first);
        if (!shadow_pass) {
            // Batches that no local light reaches use program 0, the others the variant chosen by
            // local_light_uniforms(). The program is switched only when it differs from the
            // previous batch's.
            const LitProgram& p = lit_[b.local_lights ? lit_variant_ : 0];
            if (&p != in_use) {
                p.program.use();
                in_use = &p;
            }
            const LitUniforms& u = p.u;
            color_uniform(u.color, b.color);
            glUniform2f(u.tex_offset, b.texture_offset.x, b.texture_offset.y);
            glUniform1i(u.emission, b.emissive ? 1 : 0);
            // Texture 0 stands for none: the shader is then told not to sample, and the batch
            // shows its plain colour.
            GLuint texture = b.texture ? textures.get(library, *b.texture) : 0;
            glUniform1i(u.use_texture, texture ? 1 : 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture);
        }
        const DrawMesh::Range& range = b.mesh->submeshes[b.submesh];
        // The offset is in bytes, with 4 per 32-bit index: a range starting at index 6 begins at
        // byte 24.
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(range.count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(std::size_t(range.first) * 4),
                                GLsizei(b.count));
    }
    glBindVertexArray(0);
}

// Picks the program for this view's lights and fills its arrays. With 3 lights the slots 0 and 2
// are too few, so the program with 4 is taken. The list must hold at most kLocalLightSlots lights,
// because the search ends only at a program large enough and the arrays have just that many
// places.
void ScenePass::local_light_uniforms(const std::vector<LocalLight>& local) {
    lit_variant_ = 0;
    if (local.empty()) return;
    while (lit_[lit_variant_].slots < local.size()) ++lit_variant_;
    const LitProgram& p = lit_[lit_variant_];
    std::array<float, kLocalLightSlots * 4> position{};
    std::array<float, kLocalLightSlots * 3> color{}, direction{};
    std::array<float, kLocalLightSlots * 2> cone{};
    // Empty slots add nothing: no colour, and a cone that takes every direction.
    for (std::size_t i = 0; i < kLocalLightSlots; ++i) {
        cone[i * 2] = -2;
        cone[i * 2 + 1] = -1;
    }
    for (std::size_t i = 0; i < local.size(); ++i) {
        const LocalLight& l = local[i];
        // The fourth value is 1 / range², sparing the shader a division: range 5 gives 0.04. The
        // range must not be zero.
        const float at[4] = {l.position.x, l.position.y, l.position.z, 1 / (l.range * l.range)};
        std::copy(std::begin(at), std::end(at), position.begin() + std::ptrdiff_t(i * 4));
        const float c[3] = {l.color.x * kLocalLightScale, l.color.y * kLocalLightScale,
                            l.color.z * kLocalLightScale};
        std::copy(std::begin(c), std::end(c), color.begin() + std::ptrdiff_t(i * 3));
        const float d[3] = {l.direction.x, l.direction.y, l.direction.z};
        std::copy(std::begin(d), std::end(d), direction.begin() + std::ptrdiff_t(i * 3));
        cone[i * 2] = l.cos_outer;
        cone[i * 2 + 1] = l.cos_inner;
    }
    // Sends every slot of the program, not just the used ones, so a light left there by an earlier
    // frame is overwritten by an empty slot.
    const GLsizei n = GLsizei(p.slots);
    p.program.use();
    glUniform4fv(p.u.light_position, n, position.data());
    glUniform3fv(p.u.light_color, n, color.data());
    glUniform3fv(p.u.light_direction, n, direction.data());
    glUniform2fv(p.u.light_cone, n, cone.data());
}

// Remakes both maps when the size changes; size 0 frees them. It ends with framebuffer 0 bound, so
// it does not belong in a path that draws into a framebuffer bound by the caller.
void ScenePass::make_shadow_maps(int size) {
    if (size == shadow_size_) return;
    shadow_size_ = size;
    for (ShadowMap& map : shadow_maps_) {
        glDeleteFramebuffers(1, &map.fbo);
        glDeleteTextures(1, &map.texture);
        // Also clears `drawn`, so a new map with undefined contents is not sampled as the previous
        // frame's.
        map = {};
        if (size == 0) continue;
        glGenTextures(1, &map.texture);
        glBindTexture(GL_TEXTURE_2D, map.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Turns a texture read into a depth comparison, as sampler2DShadow requires: 1 where the
        // fragment is no farther from the light than the stored depth, 0 where it is behind.
        // Linear filtering then blends the results of neighbouring texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &map.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
        // There is no colour attachment, and GL 3.3 would call the framebuffer incomplete if a
        // draw or read buffer still pointed at one.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ScenePass::scene_uniforms(const SceneView& view, const Mat4& shadow_view_projection) {
    // Uniform values belong to a program, and one view can use both program 0 and the chosen
    // variant, so every variant gets them.
    for (const LitProgram& p : lit_) {
        const LitUniforms& u = p.u;
        p.program.use();
        glUniformMatrix4fv(u.view_proj, 1, GL_FALSE, view.view_projection.data());
        glUniformMatrix4fv(u.light_view_proj, 1, GL_FALSE, shadow_view_projection.data());
        glUniform1i(u.shadows, view.shadows ? 1 : 0);
        vec3_uniform(u.sun_dir, view.sun_direction);
        vec3_uniform(u.sun_color, view.sun_light);
        vec3_uniform(u.ambient, view.ambient_light);
        vec3_uniform(u.eye, view.eye);
        glUniform4f(u.fog, view.fog_color.r, view.fog_color.g, view.fog_color.b, view.fog_density);
    }
}

void ScenePass::draw_sky(const SkyDraw& sky, const SceneView& view, TextureCache& textures,
                         const TextureLibrary& library) {
    glDepthMask(GL_FALSE);
    // The triangle runs counter-clockwise on the screen, so with the usual clockwise front faces
    // it would be culled. Depth writes stay off on return; draw_view() turns them on again after
    // the transparent batches.
    glDisable(GL_CULL_FACE);
    sky_.use();
    glUniformMatrix4fv(sky_u_.inv_view_proj, 1, GL_FALSE, sky.inverse_view_projection.data());
    color_uniform(sky_u_.color, sky.color);
    GLuint texture = sky.texture ? textures.get(library, *sky.texture) : 0;
    glUniform1i(sky_u_.use_texture, texture ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1f(sky_u_.rotation, sky.rotation);
    glUniform4f(sky_u_.fog, view.fog_color.r, view.fog_color.g, view.fog_color.b,
                view.fog ? 1.0f : 0.0f);
    glBindVertexArray(sky_vao_);
    // The vertex shader derives the corners (-1,-1), (3,-1) and (-1,3) from gl_VertexID, so no
    // buffer is read. The core profile still needs a vertex array bound, hence the empty one.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
}

void ScenePass::draw_shadow_map(const DrawList& list, TextureCache& textures,
                                const TextureLibrary& library) {
    ShadowMap& map = shadow_maps_[shadow_next_];
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glViewport(0, 0, shadow_size_, shadow_size_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // glClear obeys the depth mask, so writing must be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides of each face go into the map, so open or single-sided meshes cast shadows
    // whichever way they face the light.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Pushes the stored depths slightly away from the light. Together with the shader's bias this
    // keeps surfaces from shadowing themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depth_.use();
    glUniformMatrix4fv(depth_u_.light_view_proj, 1, GL_FALSE,
                       list.scene.light_view_projection.data());
    draw_batches(list.shadow, true, textures, library);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Kept with the map because the scene may sample it a frame later, when the list's light
    // matrix can have moved on.
    map.view_projection = list.scene.light_view_projection;
}

void ScenePass::draw(const DrawList& list, TextureCache& textures, const TextureLibrary& library) {
    for (const std::string& name : list.meshes_gone)
        if (auto it = meshes_.find(name); it != meshes_.end()) {
            release(it->second);
            meshes_.erase(it);
        }
    const SceneView& view = list.scene;
    const bool shadows = view.camera && view.shadows;
    if (view.camera) {
        // Without shadows the size is 0, which frees both maps. The instances follow before any
        // drawing, since the shadow batches read the same buffer as the scene.
        make_shadow_maps(shadows ? view.shadow_map_size : 0);
        upload_instances(list.instances);
    }
    // The shadow map first, before the screen is touched; the scene then samples the map drawn
    // the frame before (this one's, when there was none).
    const ShadowMap* sampled = nullptr;
    if (shadows) {
        draw_shadow_map(list, textures, library);
        // From a fresh start, frame 1 draws map 0 and samples it too, as there is no earlier one;
        // frame 2 draws map 1 and samples map 0; frame 3 draws map 0 and samples map 1.
        ShadowMap& previous = shadow_maps_[1 - shadow_next_];
        sampled = previous.drawn ? &previous : &shadow_maps_[shadow_next_];
    }
    // Flags only the map drawn just now. After a frame without shadows neither is flagged, so a
    // stale map is not sampled when they return.
    for (std::size_t i = 0; i < 2; ++i) shadow_maps_[i].drawn = shadows && i == shadow_next_;
    shadow_next_ = 1 - shadow_next_;
    draw_view(list, sampled, textures, library);
}

void ScenePass::draw_offscreen(const DrawList& list, TextureCache& textures,
                               const TextureLibrary& library) {
    // Replaces the contents of the same instance buffer that draw() uses. The saved copy changes
    // with it, so the next draw() sees the difference and uploads its own list again.
    if (list.scene.camera) upload_instances(list.instances);
    draw_view(list, nullptr, textures, library);
}

void ScenePass::draw_view(const DrawList& list, const ShadowMap* sampled, TextureCache& textures,
                          const TextureLibrary& library) {
    const SceneView& view = list.scene;
    glViewport(0, 0, list.width, list.height);
    glClearColor(view.clear.r, view.clear.g, view.clear.b, 1);
    glClearDepth(1);
    // The clear would leave the old depths in place if writing were off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a camera the target just shows the clear colour, and no further state is touched.
    if (!view.camera) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The meshes wind counter-clockwise in the engine's left-handed frame, which the view's
    // mirror turns clockwise on the screen (and a mirrored view back again).
    glFrontFace(view.mirrored ? GL_CCW : GL_CW);
    glDisable(GL_BLEND);

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, sampled ? sampled->texture : 0);
    // The matrix has to be the one the sampled map was drawn with; this frame's would shift the
    // shadows whenever the light's view moves.
    scene_uniforms(view, sampled ? sampled->view_projection : view.light_view_projection);
    local_light_uniforms(view.lights);
    draw_batches(list.opaque, false, textures, library);

    // The sky fills what the opaque scene left at the far plane.
    if (view.sky) draw_sky(*view.sky, view, textures, library);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still hidden by opaque ones, but write no depth, so one does not
    // cut out another drawn after it.
    glDepthMask(GL_FALSE);
    draw_batches(list.transparent, false, textures, library);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The map is drawn into again next frame but one: no sampler holds it meanwhile.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine::gl
