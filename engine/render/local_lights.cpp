/*
 * Filters the lights, turns each survivor into the values a shader needs, then sorts by distance
 * to the eye and cuts the list to the slots. The light pointers in the result are borrowed, so
 * they stay valid only as long as the lights themselves.
 */
#include "engine/render/local_lights.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/light.h"

namespace engine {

namespace {

// A spot light's edge softens over the outer quarter of its half-angle.
constexpr float kSpotSoftEdge = 0.25f;

}  // namespace

std::vector<LocalLight> select_local_lights(std::span<const Light* const> lights,
                                            const Frustum& view, Vec3 eye, std::size_t slots) {
    std::vector<LocalLight> out;
    for (const Light* l : lights) {
        if (!l || l->type == LightType::directional || !l->is_active_and_enabled()) continue;
        if (l->intensity <= 0 || l->range <= 0) continue;
        if (l->type == LightType::spot && l->spot_angle <= 0) continue;
        const Transform& t = l->transform();
        LocalLight s;
        s.light = l;
        s.position = t.position();
        // The whole sphere is tested even for a spot light, so one whose cone points away from the
        // view can still take a slot.
        if (!view.sphere_visible(s.position, l->range)) continue;
        s.direction = t.forward();
        s.color = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity};
        s.range = l->range;
        if (l->type == LightType::spot) {
            // A spot_angle of 40 gives half = 20 degrees, cos_outer about 0.94 and, at 15 degrees,
            // cos_inner about 0.97.
            float half =
                std::clamp(l->spot_angle, 0.0f, 179.0f) * 0.5f * std::numbers::pi_v<float> / 180.0f;
            s.cos_outer = std::cos(half);
            s.cos_inner = std::cos(half * (1 - kSpotSoftEdge));
        }
        out.push_back(s);
    }
    std::stable_sort(out.begin(), out.end(), [&](const LocalLight& a, const LocalLight& b) {
        return distance(a.position, eye) < distance(b.position, eye);
    });
    if (out.size() > slots) out.resize(slots);
    return out;
}

}  // namespace engine
