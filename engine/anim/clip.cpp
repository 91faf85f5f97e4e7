// The channel makers of clip.h: target values in the form the animator blends.
#include "engine/anim/clip.h"

#include <utility>

namespace engine {

namespace {
// Positions and scales use three of the four floats, so the spare one is set to 0.
AnimValue vector_value(Vec3 v) {
    return {v.x, v.y, v.z, 0};
}
}  // namespace

BlendChannel BlendChannel::position(std::string object, Vec3 to) {
    return {{ClipProperty::position, std::move(object), {}}, vector_value(to)};
}

// The angles become a quaternion here, once. It stores an orientation and not a number of turns,
// so a target of 360 degrees is the same pose as 0.
BlendChannel BlendChannel::rotation(std::string object, Vec3 euler_degrees) {
    Quat q = Quat::euler(euler_degrees);
    return {{ClipProperty::rotation, std::move(object), {}}, {q.x, q.y, q.z, q.w}};
}

BlendChannel BlendChannel::scale(std::string object, Vec3 to) {
    return {{ClipProperty::scale, std::move(object), {}}, vector_value(to)};
}

// The name goes into `binding` and `object` stays empty.
BlendChannel BlendChannel::number(std::string binding, float to) {
    return {{ClipProperty::number, {}, std::move(binding)}, {to, 0, 0, 0}};
}

BlendChannel BlendChannel::colour(std::string binding, AnimValue rgba) {
    return {{ClipProperty::colour, {}, std::move(binding)}, rgba};
}

}  // namespace engine
