// The animator: parameters, the slots its clips write, blends and loops (see animator.h).
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {

namespace {

// Separates properties that live in an object's Transform from values that exist only behind a
// binding; link() picks the way to resolve a target by it.
bool is_transform(ClipProperty p) {
    return p == ClipProperty::position || p == ClipProperty::rotation || p == ClipProperty::scale;
}

// Rotations are kept in an AnimValue as x, y, z, w. This and as_value(Quat) must agree on that
// order.
Quat as_quat(const AnimValue& v) {
    return {v[0], v[1], v[2], v[3]};
}
AnimValue as_value(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
AnimValue as_value(Vec3 v) {
    return {v.x, v.y, v.z, 0};
}
Vec3 as_vec(const AnimValue& v) {
    return {v[0], v[1], v[2]};
}

// Rotations are slerped; the rest is blended component by component, a colour's fourth one
// included. From 2 to 10 at t = 0.25 gives 2 + 8 * 0.25 = 4.
AnimValue mix(ClipProperty property, const AnimValue& a, const AnimValue& b, float t) {
    if (property == ClipProperty::rotation) return as_value(slerp(as_quat(a), as_quat(b), t));
    AnimValue out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = a[i] + (b[i] - a[i]) * t;
    return out;
}

// The value of a loop channel `seconds` after the loops began, from the property's rest value.
AnimValue loop_value(const LoopChannel& c, const AnimValue& rest, double seconds) {
    if (c.motion == LoopMotion::spin) {
        // Reduced to one turn in double before the cast, so the angle stays precise however long
        // the loop has run. At 360 degrees a second, 10.25 s is 3690 degrees, which becomes 90.
        float degrees = float(std::fmod(double(c.degrees_per_second) * seconds, 360.0));
        return as_value(as_quat(rest) * Quat::axis_angle(c.axis, degrees));
    }
    // With a period of 1.2, 1.5 s leaves 0.3 s, a phase of 0.25, and the sine is at its peak: an
    // amplitude of 40 gives a wave of 40. At time 0 the wave is 0, so the loop starts from rest.
    double phase = std::fmod(seconds, double(c.period)) / double(c.period);
    float wave = c.amplitude * float(std::sin(2.0 * std::numbers::pi * phase));
    switch (c.target.property) {
        case ClipProperty::rotation:
            return as_value(as_quat(rest) * Quat::axis_angle(c.axis, wave));
        case ClipProperty::position:
        case ClipProperty::scale:
            // The axis is used at its given length: [0, 2, 0] with an amplitude of 3 swings by 6.
            return as_value(as_vec(rest) + c.axis * wave);
        case ClipProperty::number:
        case ClipProperty::colour:
            break;
    }
    // Numbers and colours have no direction, so the axis is ignored and the same wave is added to
    // every component.
    AnimValue out = rest;
    for (float& f : out) f += wave;
    return out;
}

}  // namespace

// Parameters that already exist keep their values, and a parameter that is already true starts no
// blend for the new clips; only set_bool() does that. The links to slots are stale until the next
// bind().
void Animator::set_clips(AnimatorClips clips) {
    clips_ = std::move(clips);
    for (const std::string& name : clips_.parameters) add_parameter(name);
    for (const BoolClip& clip : clips_.bool_clips) add_parameter(clip.parameter);
    bound_ = false;
}

// The first declaration wins: for a known name, `initial` is ignored and the current value stays.
void Animator::add_parameter(std::string name, bool initial) {
    if (!find_parameter(name)) parameters_.push_back({std::move(name), initial});
}

bool Animator::has_parameter(std::string_view name) const {
    return find_parameter(name) != nullptr;
}

// The result points into parameters_, so do not keep it across add_parameter().
Animator::Parameter* Animator::find_parameter(std::string_view name) {
    for (Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::find_parameter(std::string_view name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

// Setting true starts every clip on this parameter, in clip order, so when two of them write the
// same property the later one takes it. Setting false blends back only clips with blend_back; the
// others stay where they are, or finish a blend still under way.
void Animator::set_bool(std::string_view name, bool value) {
    Parameter* p = find_parameter(name);
    if (!p) {
        log_warning("anim: " + describe() + " has no parameter '" + std::string(name) + "'");
        return;
    }
    // Taken before the write, so that setting false on a parameter that was already false starts
    // nothing.
    bool was = p->value;
    p->value = value;
    // Must come before start_blends(), which indexes bool_links_ by clip and channel.
    bind();
    for (std::size_t i = 0; i < clips_.bool_clips.size(); ++i) {
        const BoolClip& clip = clips_.bool_clips[i];
        if (clip.parameter != name) continue;
        if (value)
            start_blends(i, false);
        else if (was && clip.blend_back)
            start_blends(i, true);
    }
}

// An unknown name reads as false with a warning; has_parameter() asks without one.
bool Animator::get_bool(std::string_view name) const {
    const Parameter* p = find_parameter(name);
    if (!p) {
        log_warning("anim: " + describe() + " has no parameter '" + std::string(name) + "'");
        return false;
    }
    return p->value;
}

// Binding a known name again swaps the setter only: `initial` is ignored, and the new setter is
// first called at the next write. A new name forces a new bind(), so channels skipped for lack of
// it get linked. Slots hold indices into bindings_, so its entries must not be removed or
// reordered.
void Animator::bind_value(std::string name, AnimValue initial, ValueSetter set) {
    for (Binding& b : bindings_)
        if (b.name == name) {
            b.set = std::move(set);
            return;
        }
    bindings_.push_back({std::move(name), initial, std::move(set)});
    bound_ = false;
}

// Loops do not count, as they never set the flag.
bool Animator::blending() const {
    return std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.blending; });
}

// Resolves every channel to a slot after the clips or the bindings changed. A property that had
// a slot before keeps it, with its rest value and any blend under way.
void Animator::bind() {
    if (bound_) return;
    bound_ = true;
    // link() copies from the old slots whatever is still in use. A property that no channel names
    // any more loses its slot, and its blend stops where it is.
    std::vector<Slot> old = std::move(slots_);
    slots_.clear();
    bool_links_.assign(clips_.bool_clips.size(), {});
    for (std::size_t i = 0; i < clips_.bool_clips.size(); ++i)
        for (const BlendChannel& c : clips_.bool_clips[i].channels)
            bool_links_[i].push_back(
                link(c.target, "clip '" + clips_.bool_clips[i].parameter + "'", old));
    loop_links_.assign(clips_.loop_clips.size(), {});
    for (std::size_t i = 0; i < clips_.loop_clips.size(); ++i) {
        const LoopClip& clip = clips_.loop_clips[i];
        for (const LoopChannel& c : clip.channels) {
            std::string what = "loop '" + clip.name + "'";
            int slot = -1;
            // The file reader rejects both of these cases, but set_clips() accepts clips from
            // elsewhere too. A skipped channel still gets an entry, -1, because the links are
            // matched to channels by position.
            if (c.motion == LoopMotion::spin && c.target.property != ClipProperty::rotation)
                log_warning("anim: " + describe() + ": " + what +
                            " spins a property that is not a rotation; its channel is skipped");
            else if (c.motion == LoopMotion::oscillate && !(c.period > 0))
                log_warning("anim: " + describe() + ": " + what +
                            " has a period that is not above 0; its channel is skipped");
            else
                slot = link(c.target, what, old);
            loop_links_[i].push_back(slot);
        }
    }
}

// Returns the slot for a target, or -1 if it cannot be resolved. All channels with the same target
// share one slot, so a property has a single rest value and at most one blend.
int Animator::link(const ClipTarget& target, const std::string& clip, std::vector<Slot>& old) {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].target == target) return int(i);
    auto kept =
        std::find_if(old.begin(), old.end(), [&](const Slot& s) { return s.target == target; });
    if (kept != old.end()) {
        slots_.push_back(*kept);
        // The owner is an index into the previous clip list. Kept, it could make start_blends()
        // take a new clip at that index for one already running. The blend itself goes on, since
        // its values are in the slot.
        slots_.back().owner = -1;
        return int(slots_.size() - 1);
    }
    Slot slot;
    slot.target = target;
    if (is_transform(target.property)) {
        Transform* t = transform().find(target.object);
        if (!t) {
            log_warning("anim: " + describe() + ": " + clip + " names no object '" + target.object +
                        "'; its channel is skipped");
            // Not tried again each frame: an object created later is found only after something
            // clears bound_.
            return -1;
        }
        slot.object = &t->game_object();
        // The pose at this first link becomes the rest value that blends return to and loops move
        // around, so set the pose up before the first update() or set_bool().
        slot.rest = read(slot);
    } else {
        auto b = std::find_if(bindings_.begin(), bindings_.end(),
                              [&](const Binding& x) { return x.name == target.binding; });
        if (b == bindings_.end()) {
            log_warning("anim: " + describe() + ": " + clip + " drives '" + target.binding +
                        "', which nothing is bound to; its channel is skipped");
            return -1;
        }
        slot.binding = int(b - bindings_.begin());
        // A binding has no getter, so the slot remembers the value itself, starting from the
        // initial one. The setter is not called here.
        slot.rest = slot.value = b->initial;
    }
    slots_.push_back(std::move(slot));
    return int(slots_.size() - 1);
}

bool Animator::readable(const Slot& slot) const {
    return slot.binding >= 0 || slot.object;
}

// Transform properties are read live, so moves made by other code are seen; a bound value is the
// last one written by the animator.
AnimValue Animator::read(const Slot& slot) const {
    if (slot.binding >= 0) return slot.value;
    const Transform& t = slot.object->transform();
    switch (slot.target.property) {
        case ClipProperty::position:
            return as_value(t.local_position());
        case ClipProperty::rotation:
            return as_value(t.local_rotation());
        case ClipProperty::scale:
            return as_value(t.local_scale());
        case ClipProperty::number:
        case ClipProperty::colour:
            break;
    }
    return slot.value;
}

void Animator::write(Slot& slot, const AnimValue& value) {
    if (slot.binding >= 0) {
        slot.value = value;
        if (const ValueSetter& set = bindings_[std::size_t(slot.binding)].set) set(value);
        return;
    }
    if (!slot.object) return;
    Transform& t = slot.object->transform();
    switch (slot.target.property) {
        case ClipProperty::position:
            t.set_local_position(as_vec(value));
            break;
        case ClipProperty::rotation:
            t.set_local_rotation(as_quat(value));
            break;
        case ClipProperty::scale:
            t.set_local_scale(as_vec(value));
            break;
        case ClipProperty::number:
        case ClipProperty::colour:
            break;
    }
}

void Animator::start_blends(std::size_t clip_index, bool back) {
    const BoolClip& clip = clips_.bool_clips[clip_index];
    // Clips not read from a file may hold a negative duration, which counts as 0.
    std::int64_t duration = std::max<std::int64_t>(0, seconds_to_ticks(clip.duration));
    for (std::size_t c = 0; c < clip.channels.size(); ++c) {
        int index = bool_links_[clip_index][c];
        if (index < 0) continue;
        Slot& slot = slots_[std::size_t(index)];
        // A clip that already owns the slot in this direction is left alone, even after its blend
        // has ended, so setting the same value every frame does not restart it.
        if (!readable(slot) || (slot.owner == int(clip_index) && slot.owner_back == back)) continue;
        slot.owner = int(clip_index);
        slot.owner_back = back;
        // Starting from the current value avoids a jump on reversal. A number going from 0 to 1 in
        // 1 s and switched off after 0.25 s goes back from 0.25, over a full second.
        slot.from = read(slot);
        slot.to = back ? slot.rest : clip.channels[c].to;
        slot.elapsed = 0;
        slot.duration = duration;
        slot.blending = true;
    }
}

void Animator::update() {
    bind();
    // Frame lengths are whole ticks, so blends end in exactly the frame their duration says.
    std::int64_t dt = seconds_to_ticks(engine().time().delta_time());
    for (Slot& slot : slots_) {
        if (!slot.blending) continue;
        slot.elapsed = std::min(slot.elapsed + dt, slot.duration);
        // A zero duration would divide by zero; it goes straight to the target instead.
        float t = slot.duration > 0 ? float(double(slot.elapsed) / double(slot.duration)) : 1.0f;
        // The last step writes the exact target, not a rounded mix. After it the slot is no longer
        // written, and other code may move the property.
        write(slot, t >= 1.0f ? slot.to : mix(slot.target.property, slot.from, slot.to, t));
        slot.blending = slot.elapsed < slot.duration;
    }
    if (clips_.loop_clips.empty()) return;
    // One clock serves all loops, counted in whole ticks so it does not drift. It stands still
    // while there are no loops, and set_clips() does not reset it.
    loop_ticks_ += dt;
    double seconds = ticks_to_seconds(loop_ticks_);
    for (std::size_t i = 0; i < clips_.loop_clips.size(); ++i)
        for (std::size_t c = 0; c < loop_links_[i].size(); ++c) {
            int index = loop_links_[i][c];
            if (index < 0) continue;
            Slot& slot = slots_[std::size_t(index)];
            // Computed from the rest value and written after the blends, so on a shared property a
            // loop overrides the blend, and of two loops the later one wins; they do not add up.
            write(slot, loop_value(clips_.loop_clips[i].channels[c], slot.rest, seconds));
        }
}

REGISTER_CLASS(Animator, "Animator") {}

}  // namespace engine
