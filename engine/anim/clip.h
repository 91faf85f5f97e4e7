// Authored animator clips as plain data: what a scene builder fills in, or what a content file
// gives (clip_file.h). Bool clips blend properties to a target pose when their parameter turns
// true; loop clips move properties for as long as the animator is enabled (wipers, fans).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Up to four floats: a position or scale (x, y, z), a rotation (quaternion x, y, z, w), a bound
// number (the first float) or a bound colour (r, g, b, a).
using AnimValue = std::array<float, 4>;

enum class ClipProperty { position, rotation, scale, number, colour };

// What one channel writes. Transform properties are local to the target object's parent;
// numbers and colours go through a value the animator's owner bound by name (a material
// property, say; see Animator::bind_value).
struct ClipTarget {
    ClipProperty property = ClipProperty::position;
    std::string object;   // path of a descendant of the animator's object; "" is the object itself
    std::string binding;  // the bound value's name, for numbers and colours only

    bool operator==(const ClipTarget&) const = default;
};

struct BlendChannel {
    ClipTarget target;
    AnimValue to{};  // rotations are held as a quaternion

    static BlendChannel position(std::string object, Vec3 to);
    static BlendChannel rotation(std::string object, Vec3 euler_degrees);
    static BlendChannel scale(std::string object, Vec3 to);
    static BlendChannel number(std::string binding, float to);
    static BlendChannel colour(std::string binding, AnimValue rgba);
};

// While `parameter` turns true, every channel blends from where its property is to `to` over
// `duration` scaled seconds (linear; rotations spherical). When the parameter turns false and
// `blend_back` is set, they blend back to their rest values (what the properties held when the
// animator first used its clips) over the same duration. A clip without channels only declares
// its parameter (a walk cycle the renderer plays by itself).
struct BoolClip {
    std::string parameter;
    float duration = 0.5f;
    bool blend_back = true;
    std::vector<BlendChannel> channels;
};

enum class LoopMotion { oscillate, spin };

// oscillate: rest + axis * amplitude * sin(2 pi t / period) for positions and scales, a turn of
// amplitude * sin(...) degrees about `axis` after the rest rotation, and rest + amplitude *
// sin(...) on every component of a number or colour. spin (rotations only): a turn of
// `degrees_per_second` * t about `axis` after the rest rotation.
struct LoopChannel {
    ClipTarget target;
    LoopMotion motion = LoopMotion::oscillate;
    Vec3 axis{0, 1, 0};
    float amplitude = 0;
    float period = 1;
    float degrees_per_second = 0;
};

struct LoopClip {
    std::string name;
    std::vector<LoopChannel> channels;
};

// Everything one animator plays. Parameters listed here exist even without a clip.
struct AnimatorClips {
    std::vector<std::string> parameters;
    std::vector<BoolClip> bool_clips;
    std::vector<LoopClip> loop_clips;
};

}  // namespace engine
