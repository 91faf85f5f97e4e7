/*
 * Turns the engine's scene into the flat list of draws for one frame. Both entry points clear the
 * list and advance the frame number, then build_scene() refreshes the mesh descriptions, sets up
 * the view, the lights and the culling volumes, and walks the behaviours, from which add() culls
 * instances and files them into batches. Afterwards the batches' instances are copied into one
 * shared array, and pass() writes sorted draws that refer to ranges of it. Batches outlive the
 * frame, so their contents count only while last_used equals frame_; old ones are swept out at the
 * end.
 */
#include "engine/render/draw_list_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

constexpr float kNearPlane = 0.3f;
constexpr float kShadowDepth = 600;  // metres from the shadow camera to the far end of its box
constexpr std::uint64_t kBatchKeepFrames = 300;
constexpr float kFlatHeight = 0.15f;  // metres: a mesh this flat casts no shadow
constexpr Color kParticleColor{1, 0.85f, 0.2f, 1};
constexpr float kParticleSize = 0.3f;
constexpr Color kClearColor{0.05f, 0.05f, 0.07f, 1};
// Ambient and sun share the light so a face turned to the sun is not overexposed.
constexpr float kSunShare = 0.6f, kAmbientShare = 0.55f;

// The row is the quality level. build_scene() takes a map size of 0 as shadows off.
constexpr std::array<ShadowQuality, 6> kShadowQualities = {{
    {0, 0},
    {512, 30},
    {512, 50},
    {1024, 60},
    {1024, 80},
    {1024, 100},
}};

Vec3 rgb(Color c, float scale) {
    return {c.r * scale, c.g * scale, c.b * scale};
}

// The absolute values keep a mirrored object's bounding radius positive: a scale of (-2, 1, 1)
// gives 2.
float max_scale(Vec3 s) {
    return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

// Elements 12 to 14 of the model matrix are its translation, so this measures to the instance's
// origin, not to the centre of its bounds. The square is enough for comparing distances and saves
// the root.
float square_distance(const DrawInstance& in, Vec3 to) {
    float dx = in.model[12] - to.x, dy = in.model[13] - to.y, dz = in.model[14] - to.z;
    return dx * dx + dy * dy + dz * dz;
}

// A fixed value in [0, 1) per particle and channel: the same burst always looks the same.
float particle_hash(int i, int channel) {
    std::uint32_t h = std::uint32_t(i) * 0x9E3779B9u ^ std::uint32_t(channel) * 0x85EBCA6Bu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    // Only the top 24 bits are kept because a float holds 24 bits exactly. With all 32, the
    // largest values would round up to 1 and leave the half-open range.
    return float(h >> 8) / float(1u << 24);
}

}  // namespace

ShadowQuality shadow_quality(int level) {
    // Levels outside the table take the nearest end: -1 reads row 0 and 9 reads row 5.
    return kShadowQualities[std::size_t(std::clamp(level, 0, int(kShadowQualities.size()) - 1))];
}

std::int64_t DrawBatch::triangles() const {
    return std::int64_t(mesh->submeshes[submesh].count / 3) * std::int64_t(count);
}

// A mesh that is both visible and casting counts in each pass, since it is drawn twice. The sky
// counts as one triangle, and each UI run as one draw call.
FrameStats DrawList::counts() const {
    FrameStats s;
    for (const std::vector<DrawBatch>* pass : {&shadow, &opaque, &transparent})
        for (const DrawBatch& b : *pass) {
            ++s.draw_calls;
            s.triangles += b.triangles();
        }
    if (scene.sky) {
        ++s.draw_calls;
        ++s.triangles;
    }
    for (const UiRun& run : ui.runs) {
        ++s.draw_calls;
        s.triangles += std::int64_t(run.count / 3);
    }
    return s;
}

std::size_t DrawListBuilder::BatchKeyHash::operator()(const BatchKey& k) const {
    std::size_t h = std::hash<const void*>()(k.mesh);
    h = h * 31 + k.submesh;
    return h * 1000003u ^ std::hash<const void*>()(k.material);
}

// Compares revisions first, so a frame in which the library did not change costs one comparison.
// Runs before any gathering, since it may move batches and erase the DrawMesh entries they point
// to.
void DrawListBuilder::sync_meshes(const MeshLibrary& library,
                                  std::vector<std::string>& gone_names) {
    if (library.revision() == mesh_revision_) return;
    mesh_revision_ = library.revision();
    // Only the names the library replaced or removed change. A replaced mesh (an animated one is
    // replaced every frame) is described again in place, so the batches that point at it stay;
    // a removed one is dropped with its batches.
    std::vector<const DrawMesh*> gone;
    for (auto& [name, m] : meshes_) {
        std::shared_ptr<const MeshData> now = library.find_shared(name);
        // Comparing pointers is enough: the entry shares ownership of its old data, so new data
        // cannot turn up at the same address. A name still missing compares null with null and is
        // skipped.
        if (now == m.source) continue;
        if (now) {
            // Forgetting the name lets the warning appear again if the mesh is later removed and
            // still asked for.
            missing_logged_.erase(name);
            describe(m, std::move(now));
        } else {
            gone.push_back(&m);
        }
    }
    if (gone.empty()) return;
    auto is_gone = [&](const DrawMesh* m) {
        return std::find(gone.begin(), gone.end(), m) != gone.end();
    };
    std::vector<Batch> kept;
    // Dropping a batch shifts those behind it, so the index is built anew: without batch 1 of
    // three, batch 2 becomes 1. This comes before the erasing below, while the mesh pointers in
    // the batches still point at live entries.
    batch_index_.clear();
    for (Batch& b : batches_) {
        if (is_gone(b.mesh)) continue;
        batch_index_[{b.mesh, b.submesh, b.material}] = kept.size();
        kept.push_back(std::move(b));
    }
    batches_ = std::move(kept);
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (is_gone(&it->second)) {
            if (it->second.source) gone_names.push_back(it->first);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Looks a mesh up once and keeps the result, misses included: an entry without a source stands for
// a missing mesh until sync_meshes() finds data for it. The returned pointer stays valid while
// other names are added, because unordered_map does not move its elements when it grows. Batches
// and build_scene() rely on that.
const DrawMesh* DrawListBuilder::mesh(const MeshLibrary& library, const std::string& name) {
    if (auto it = meshes_.find(name); it != meshes_.end())
        return it->second.source ? &it->second : nullptr;
    std::shared_ptr<const MeshData> data = library.find_shared(name);
    DrawMesh& m = meshes_[name];
    m.name = name;
    if (!data) {
        if (missing_logged_.insert(name).second)
            log_warning("render: there is no mesh '" + name + "'; its renderers draw nothing");
        return nullptr;
    }
    describe(m, std::move(data));
    return &m;
}

// Derives what culling and drawing need from the mesh data. It writes into the existing entry, so
// pointers to the DrawMesh held by batches remain good.
void DrawListBuilder::describe(DrawMesh& m, std::shared_ptr<const MeshData> source) {
    m.source = std::move(source);
    const MeshData* data = m.source.get();
    m.submeshes.clear();
    // The sub-meshes' ranges lie end to end in their order: sizes 6 and 12 give {0, 6} and {6,
    // 12}.
    std::uint32_t first = 0;
    for (const auto& sub : data->submeshes) {
        m.submeshes.push_back({first, std::uint32_t(sub.size())});
        first += std::uint32_t(sub.size());
    }
    // The box starts inside out so that the first vertex sets both corners. Without vertices it
    // would stay that way, hence the zeros chosen below.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const MeshVertex& v : data->vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
              std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
              std::max(hi.z, v.position.z)};
    }
    m.center = data->vertices.empty() ? Vec3{} : (lo + hi) * 0.5f;
    // Half the box's diagonal: a 2 × 2 × 2 box gets about 1.73, which reaches its corners.
    m.radius = data->vertices.empty() ? 0 : distance(lo, hi) * 0.5f;
    m.extent = data->vertices.empty() ? Vec3{} : hi - lo;
}

// Culls one sub-mesh instance and files it under its batch for the camera, the shadow map or both.
// `model` must describe the same pose as position, scale and rotation: the matrix is what gets
// drawn, the separate parts serve the bounds and the normals.
void DrawListBuilder::add(const DrawMesh& m, std::size_t submesh, const Material* material,
                          const Mat4& model, Vec3 position, Vec3 scale, Quat rotation,
                          Shading shading) {
    if (submesh >= m.submeshes.size() || m.submeshes[submesh].count == 0) return;
    float radius = m.radius * max_scale(scale);
    // The mesh's centre need not be its origin, so it is scaled and turned along with the mesh
    // before the position is added.
    Vec3 center = position + rotation * engine::scale(m.center, scale);
    bool transparent = material && material->color.a < 0.99f;
    if (transparent && !transparent_on_) return;
    bool seen = camera_frustum_.sphere_visible(center, radius);
    // Flat ground (the floor, roads, pavements) shades nothing below it: it only receives.
    Vec3 rx = rotation * Vec3{1, 0, 0}, ry = rotation * Vec3{0, 1, 0},
         rz = rotation * Vec3{0, 0, 1};
    // The height in the world of the turned box: each edge adds its vertical share. A 10 × 0.1 ×
    // 10 slab lying level is 0.1 high and casts nothing; stood on its edge it is 10 high and
    // casts.
    float height = std::abs(rx.y * m.extent.x * scale.x) + std::abs(ry.y * m.extent.y * scale.y) +
                   std::abs(rz.y * m.extent.z * scale.z);
    const bool emissive = !material || material->is_keyword_enabled("_EMISSION");
    // The light's frustum is set only in frames with shadows, so shadows_on_ has to be tested
    // before it. Glowing surfaces, particles among them, and transparent ones cast nothing.
    bool casts = shadows_on_ && shading.cast_shadows && !transparent && !emissive &&
                 height > kFlatHeight && light_frustum_.sphere_visible(center, radius);
    if (!seen && !casts) return;

    BatchKey key{&m, submesh, material};
    // A new key is given the index the batch is about to take, so the push_back below must follow
    // before anything else is added to batches_.
    auto [it, made] = batch_index_.try_emplace(key, batches_.size());
    if (made) {
        Batch b;
        b.mesh = &m;
        b.submesh = submesh;
        b.material = material;
        batches_.push_back(std::move(b));
    }
    Batch& b = batches_[it->second];
    // The first instance of a frame resets the batch. Clearing the vectors keeps their memory, so
    // a steady scene soon stops allocating here.
    if (b.last_used != frame_) {
        b.last_used = frame_;
        b.seen.clear();
        b.casting.clear();
        b.nearest = 1e30f;
        b.flat = true;
        b.top = -1e30f;
        b.lit_by_local = false;
    }
    // The material is part of the key, so all instances of a batch agree on this. It is set anew
    // because the material's colour may change between frames.
    b.transparent = transparent;

    DrawInstance in;
    std::memcpy(in.model, model.data(), sizeof in.model);
    // Normals turn with the rotation and scale by the inverse scale (then get normalised).
    auto inv = [](float s) { return std::abs(s) > 1e-12f ? 1 / s : 0.0f; };
    // With scale (2, 1, 1) the x part of a normal is halved, which keeps it at right angles to the
    // stretched surface. An axis scaled to zero gives 0 instead of a division by zero.
    Vec3 nx = rotation * Vec3{inv(scale.x), 0, 0};
    Vec3 ny = rotation * Vec3{0, inv(scale.y), 0};
    Vec3 nz = rotation * Vec3{0, 0, inv(scale.z)};
    const float normal[9] = {nx.x, nx.y, nx.z, ny.x, ny.y, ny.z, nz.x, nz.y, nz.z};
    std::memcpy(in.normal, normal, sizeof in.normal);
    in.emission = shading.emission;
    in.opacity = shading.opacity;
    if (seen) {
        // Drawn with the local lights only where one of them reaches it, and not at all where
        // the colour shows as it is (a full glow) or the renderer wants none.
        const bool lit = shading.local_lights && !(emissive && shading.emission >= 1);
        // One instance within reach of a light is enough to draw the whole batch with local
        // lights, so the search stops once the flag is set.
        if (lit && !b.lit_by_local)
            b.lit_by_local = std::any_of(local_->begin(), local_->end(), [&](const LocalLight& l) {
                return distance(center, l.position) < radius + l.range;
            });
        b.seen.push_back(in);
        // Measured to the near side of the bounding sphere, so it goes negative when the eye is
        // inside it.
        b.nearest = std::min(b.nearest, distance(center, eye_) - radius);
        // A single tall instance takes the whole batch out of the flat ground layers.
        b.flat = b.flat && height <= kFlatHeight;
        b.top = std::max(b.top, center.y + height / 2);
    }
    // An instance outside the view can still throw a shadow into it. A batch with casters but
    // nothing seen keeps its nearest at 1e30 and so sorts last in the shadow pass.
    if (casts) b.casting.push_back(in);
}

// Works out every particle from the elapsed time alone, so nothing is stored between frames.
// Particles shrink to 30% of their size: halfway through they measure 0.3 × 0.65 = 0.195. A
// duration of zero or less gives the final size at once.
void DrawListBuilder::add_particles(const DrawMesh& cube, Vec3 origin, float t, float duration,
                                    int count) {
    float life = duration > 0 ? std::clamp(t / duration, 0.0f, 1.0f) : 1;
    float size = kParticleSize * (1 - 0.7f * life);
    for (int i = 0; i < count; ++i) {
        float angle = particle_hash(i, 0) * 2 * std::numbers::pi_v<float>;
        // Speeds are 1.5 to 4 outwards and 3 to 7 upwards. The 4.9 t² below is the fall under
        // gravity: a particle starting upwards at 4.9 peaks after 0.5 s, 1.225 above the origin.
        float out = 1.5f + 2.5f * particle_hash(i, 1), up = 3 + 4 * particle_hash(i, 2);
        Vec3 p = origin +
                 Vec3{std::cos(angle) * out * t, up * t - 4.9f * t * t, std::sin(angle) * out * t};
        Quat spin = Quat::euler(0, 360 * particle_hash(i, 3) + 400 * t, 0);
        Vec3 s{size, size, size * 0.3f};
        // The null material makes add() treat the particle as emissive, so it casts no shadow and
        // takes no local light, and pass() gives it kParticleColor.
        add(cube, 0, nullptr, trs(p, spin, s), p, s, spin, {});
    }
}

// Needs seen_first_ and casting_first_ filled for this frame. It sorts indices rather than the
// batches, because batch_index_ and both of those arrays refer to batches by position.
void DrawListBuilder::pass(bool shadow_pass, bool transparent, std::vector<DrawBatch>& out) {
    std::vector<std::size_t>& order = order_;
    order.clear();
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        const Batch& b = batches_[i];
        // Batches not used this frame still hold the instances of an earlier one, so they must be
        // passed over here.
        if (b.last_used != frame_ || b.transparent != transparent) continue;
        if ((shadow_pass ? b.casting : b.seen).empty()) continue;
        order.push_back(i);
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Batch &x = batches_[a], &y = batches_[b];
        if (transparent) return x.nearest > y.nearest;
        // The shadow pass draws depth only: its order changes nothing but the draw's cost.
        if (!shadow_pass && x.flat != y.flat) return y.flat;
        // For example, a house comes first, then a road whose top is at 0.05, then the floor at 0,
        // whatever their distances.
        if (!shadow_pass && x.flat && x.top != y.top) return x.top > y.top;
        return x.nearest < y.nearest;
    });
    for (std::size_t i : order) {
        const Batch& b = batches_[i];
        DrawBatch& d = out.emplace_back();
        d.mesh = b.mesh;
        d.submesh = b.submesh;
        d.material = b.material;
        const Material* m = b.material;
        d.color = m ? m->color : kParticleColor;
        d.texture_offset = m ? m->main_texture_offset : TextureOffset{};
        // Points at the material's own string, so the list is good only while the material lives.
        d.texture = m && !m->main_texture.empty() ? &m->main_texture : nullptr;
        d.emissive = !m || m->is_keyword_enabled("_EMISSION");
        d.local_lights = b.lit_by_local;
        d.first = shadow_pass ? casting_first_[i] : seen_first_[i];
        d.count = (shadow_pass ? b.casting : b.seen).size();
        d.nearest = b.nearest;
    }
}

// Sweeps once every kBatchKeepFrames frames, so a batch goes 300 to 599 frames after its last use:
// one last used in frame 300 goes at 600, one from frame 301 at 900. Positions shift here, so it
// runs after pass() has written the draws.
void DrawListBuilder::drop_unused() {
    if (frame_ % kBatchKeepFrames != 0) return;
    std::vector<Batch> kept;
    batch_index_.clear();
    for (Batch& b : batches_)
        if (frame_ - b.last_used < kBatchKeepFrames) {
            batch_index_[{b.mesh, b.submesh, b.material}] = kept.size();
            kept.push_back(std::move(b));
        }
    batches_ = std::move(kept);
}

// Expects a cleared list whose UI is already built or emptied, because the UI's backdrop has first
// claim on the clear colour, ahead of the fog's.
void DrawListBuilder::build_scene(Engine& engine, Renderer& renderer, const ViewPoint* point,
                                  int width, int height, DrawList& list) {
    MeshLibrary& meshes = engine.system<MeshLibrary>();
    // Comes before the early return below, so removed meshes are reported even in frames without a
    // camera.
    sync_meshes(meshes, list.meshes_gone);
    const RenderSettings& settings = renderer.settings();
    SceneView& view = list.scene;
    view.clear = list.ui.backdrop.value_or(settings.fog ? settings.fog_color : kClearColor);
    view.fog = settings.fog;
    view.fog_color = settings.fog_color;
    view.fog_density = settings.fog ? settings.fog_density : 0;
    // An empty surface counts as having no camera, which also keeps the aspect ratio from dividing
    // by zero.
    view.camera = point && width > 0 && height > 0;
    view.lights.clear();
    view.sky.reset();
    view.shadows = false;
    view.shadow_map_size = 0;
    view.mirrored = false;
    if (!view.camera) return;

    eye_ = point->eye;
    Quat eye_rotation = point->rotation;
    Mat4 eye_view = view_matrix(eye_, eye_rotation);
    Mat4 projection = perspective(point->field_of_view, float(width) / float(height), kNearPlane,
                                  point->far_plane);
    if (point->mirrored || point->top_row_first) {
        Mat4 flip;
        // Multiplied on the left, the flip negates x or y after projection. As part of
        // `projection` it reaches the sky's matrix too.
        flip.at(0, 0) = point->mirrored ? -1 : 1;
        flip.at(1, 1) = point->top_row_first ? -1 : 1;
        projection = flip * projection;
    }
    // One flip turns the faces' winding on the surface; both together turn the picture round.
    view.mirrored = point->mirrored != point->top_row_first;
    transparent_on_ = point->transparent;
    view.view_projection = projection * eye_view;
    view.eye = eye_;
    camera_frustum_ = Frustum::of(view.view_projection);

    // The sun: the first enabled directional light. The others are the point and spot lights.
    Light* sun = nullptr;
    lights_.clear();
    for (Behaviour* b : engine.behaviours())
        if (typeid(*b) == typeid(Light) && b->is_active_and_enabled()) {
            auto* light = static_cast<Light*>(b);
            if (light->type != LightType::directional)
                lights_.push_back(light);
            else if (!sun)
                sun = light;
        }
    // The lights were cleared above, so a view without local lights leaves local_ pointing at an
    // empty list and no batch is marked as lit. local_ must be set before add() runs.
    if (point->local_lights) view.lights = select_local_lights(lights_, camera_frustum_, eye_);
    local_ = &view.lights;
    ShadowQuality quality = shadow_quality(renderer.quality_level());
    shadows_on_ = point->shadows && sun && sun->shadows && quality.map_size > 0;
    view.shadows = shadows_on_;
    view.shadow_map_size = shadows_on_ ? quality.map_size : 0;
    // Without a sun the direction is only a placeholder: the light colour beside it is zero.
    view.sun_direction = sun ? sun->transform().forward() : Vec3{0, -1, 0};
    view.sun_light = sun ? rgb(sun->color, sun->intensity * kSunShare) : Vec3{};
    view.ambient_light =
        rgb(settings.ambient_sky_color, settings.ambient_intensity * kAmbientShare);
    view.light_view_projection = Mat4{};
    if (shadows_on_) {
        // The box is centred 0.4 of the reach ahead and extends 0.6 to each side. At a reach of 60
        // that is 24 ahead and 36 either way: with the box square to the view, from 12 behind the
        // eye to 60 in front.
        Vec3 center = eye_ + eye_rotation * Vec3{0, 0, quality.distance * 0.4f};
        Quat light_rotation = sun->transform().rotation();
        // The light's camera stands back half the box's depth against the sun, which puts the
        // centre midway and catches casters between the sun and the view.
        Mat4 light_view =
            view_matrix(center - view.sun_direction * (kShadowDepth / 2), light_rotation);
        float half = quality.distance * 0.6f;
        view.light_view_projection = orthographic(half, half, 0.1f, kShadowDepth) * light_view;
        light_frustum_ = Frustum::of(view.light_view_projection);
    }

    // Gather: every enabled renderer's sub-meshes, and the playing particle bursts.
    const DrawMesh* particle = mesh(meshes, "cube");
    for (Behaviour* b : engine.behaviours()) {
        const std::type_info& type = typeid(*b);
        if (type == typeid(MeshRenderer)) {
            auto* r = static_cast<MeshRenderer*>(b);
            if (!r->is_active_and_enabled() || r->materials.empty()) continue;
            const DrawMesh* m = mesh(meshes, r->mesh);
            if (!m) continue;
            Transform& t = r->transform();
            Vec3 position = t.position(), scale = t.lossy_scale();
            Quat rotation = t.rotation();
            if (!r->distance_levels.empty()) {
                float away = distance(position + rotation * engine::scale(m->center, scale), eye_);
                const MeshRenderer::Level* level = nullptr;
                // The last level whose start has been reached wins, so levels are expected in
                // rising order. With levels from 50 and 120, a distance of 80 takes the first, 200
                // the second, and 20 keeps the renderer's own mesh.
                for (const MeshRenderer::Level& l : r->distance_levels)
                    if (away >= l.from) level = &l;
                // A level with an empty mesh name hides the object from that distance on; a
                // missing mesh does the same.
                if (level && !(m = level->mesh.empty() ? nullptr : mesh(meshes, level->mesh)))
                    continue;
            }
            Mat4 model = trs(position, rotation, scale);
            for (std::size_t i = 0; i < m->submeshes.size(); ++i) {
                // Spare sub-meshes repeat the last material: four sub-meshes with two materials
                // use 0, 1, 1, 1. The check for empty materials above keeps size() - 1 from
                // wrapping round.
                const Material* material = r->materials[std::min(i, r->materials.size() - 1)].get();
                if (material && !point->hidden_texture.empty() &&
                    material->main_texture == point->hidden_texture)
                    continue;
                if (material)
                    add(*m, i, material, model, position, scale, rotation,
                        {r->emission, r->opacity, r->cast_shadows, r->local_lights});
            }
        } else if (type == typeid(ParticleBurst) && particle) {
            auto* burst = static_cast<ParticleBurst*>(b);
            float t = burst->elapsed();
            if (t < 0 || !burst->is_active_and_enabled()) continue;
            add_particles(*particle, burst->transform().position(), t, burst->duration,
                          burst->count);
        }
    }

    // One stream of every instance of the frame. Opaque instances go near first, so the depth
    // test spares the pixels behind them.
    seen_first_.assign(batches_.size(), 0);
    casting_first_.assign(batches_.size(), 0);
    // Each batch gets two ranges side by side, seen then casting, and an instance in both is
    // stored twice. With 3 seen and 2 casting, the first batch starts at 0 and 3 and the next at
    // 5.
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        Batch& b = batches_[i];
        if (b.last_used != frame_) continue;
        if (!b.transparent)
            std::sort(b.seen.begin(), b.seen.end(),
                      [&](const DrawInstance& x, const DrawInstance& y) {
                          return square_distance(x, eye_) < square_distance(y, eye_);
                      });
        seen_first_[i] = list.instances.size();
        list.instances.insert(list.instances.end(), b.seen.begin(), b.seen.end());
        casting_first_[i] = list.instances.size();
        list.instances.insert(list.instances.end(), b.casting.begin(), b.casting.end());
    }
    if (shadows_on_) pass(true, false, list.shadow);
    pass(false, false, list.opaque);
    if (transparent_on_) pass(false, true, list.transparent);

    // The sky fills what the opaque scene left at the far plane.
    if (const Material* sky = settings.skybox.get()) {
        Mat4 turn_only = eye_view;
        // Without the eye's translation the sky turns with the camera but never comes nearer. The
        // inverse leads from a point on the screen back to a direction.
        turn_only.at(0, 3) = turn_only.at(1, 3) = turn_only.at(2, 3) = 0;
        SkyDraw& s = view.sky.emplace();
        s.inverse_view_projection = inverse(projection * turn_only);
        s.color = sky->color;
        s.texture = sky->main_texture.empty() ? nullptr : &sky->main_texture;
        s.rotation = sky->get_float("_Rotation") * std::numbers::pi_v<float> / 180.0f;
    }
}

void DrawListBuilder::clear(DrawList& list, int width, int height) {
    // The first frame is number 1, so a new batch, whose last_used is 0, is reset by the first
    // instance added to it.
    ++frame_;
    list.width = width;
    list.height = height;
    list.instances.clear();
    list.shadow.clear();
    list.opaque.clear();
    list.transparent.clear();
    list.meshes_gone.clear();
}

void DrawListBuilder::build(Engine& engine, Renderer& renderer, int width, int height,
                            const std::vector<std::string>& overlay_lines, DrawList& list) {
    clear(list, width, height);
    // The UI first: when it covers the surface, the scene under it is not gathered.
    ui_.build(engine, width, height, overlay_lines, list.ui);
    ViewPoint point;
    Camera* camera = renderer.drawing_camera();
    if (camera) {
        point.eye = camera->transform().position();
        point.rotation = camera->transform().rotation();
        point.field_of_view = camera->field_of_view;
    }
    // Passing no view point still sets the clear colour and the fog values, but nothing is
    // gathered.
    build_scene(engine, renderer, camera && !list.ui.covers_screen ? &point : nullptr, width,
                height, list);
    drop_unused();
}

void DrawListBuilder::build_view(Engine& engine, Renderer& renderer, const ViewPoint& view,
                                 int width, int height, DrawList& list) {
    clear(list, width, height);
    // The list is reused, so an earlier UI has to go before build_scene() reads its backdrop.
    list.ui = {};
    build_scene(engine, renderer, &view, width, height, list);
    drop_unused();
}

}  // namespace engine
