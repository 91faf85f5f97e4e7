/*
 * Implements the scene graph: cached world poses, name paths, and the calls that hand state
 * changes to the Engine. Setters write the local pose and mark the subtree stale; the next world
 * read recomputes from the root down to the transform asked for. Parenting, enabling, activation,
 * sequences and newly attached components all go through the engine, which is reached from a
 * component by way of its owning object. Class and sequence names come from the Registry, looked
 * up by dynamic type.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {

// ---------------------------------------------------------------- Transform

Transform& Transform::child(std::size_t i) const {
    if (i >= children_.size())
        throw MissingReference("missing reference: '" + owner_.name() + "' has no child " +
                               std::to_string(i));
    return *children_[i];
}

// Takes the first live child with a matching name at each level and never backs up: with two
// children named "A", "A/B" searches only the first. An empty path gives this transform, and a
// trailing slash is ignored, so "A/" finds the same as "A".
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->owner_.alive() && c->owner_.name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

// Starts at the parent, so a transform does not count as its own child; any depth of ancestor
// matches.
bool Transform::is_child_of(const Transform& ancestor) const {
    for (const Transform* t = parent_; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::set_parent(Transform* parent, bool keep_world_pose) {
    owner_.engine().set_parent(owner_, parent ? &parent->owner_ : nullptr, keep_world_pose);
}

void Transform::moved() {
    // Stopping here is sound only because refresh_world cleans ancestors first, so a clean
    // transform never sits below a stale one. Repeated moves without a read in between therefore
    // raise pose_version_ once.
    if (world_stale_) return;
    world_stale_ = true;
    ++pose_version_;
    for (Transform* child : children_) child->moved();
}

void Transform::refresh_world() const {
    if (!world_stale_) return;
    if (parent_) {
        parent_->refresh_world();
        // The same formula as transform_point on the parent, and the one inverse_transform_point
        // undoes; change all three together or set_position will no longer land where asked.
        world_position_ =
            parent_->world_position_ +
            parent_->world_rotation_ * engine::scale(parent_->local_scale_, local_position_);
        world_rotation_ = (parent_->world_rotation_ * local_rotation_).normalized();
        world_scale_ = engine::scale(parent_->world_scale_, local_scale_);
    } else {
        world_position_ = local_position_;
        world_rotation_ = local_rotation_;
        world_scale_ = local_scale_;
    }
    world_stale_ = false;
}

Vec3 Transform::position() const {
    refresh_world();
    return world_position_;
}

Quat Transform::rotation() const {
    refresh_world();
    return world_rotation_;
}

Vec3 Transform::lossy_scale() const {
    refresh_world();
    return world_scale_;
}

void Transform::set_position(Vec3 world) {
    // With an unrotated parent at x = 10 and scale 2, world x = 14 is stored as local (14 - 10) /
    // 2 = 2, which refresh_world turns back into 10 + 2 * 2 = 14.
    local_position_ = parent_ ? parent_->inverse_transform_point(world) : world;
    moved();
}

void Transform::set_rotation(Quat world) {
    local_rotation_ =
        parent_ ? (parent_->rotation().conjugate() * world).normalized() : world.normalized();
    moved();
}

Vec3 Transform::transform_point(Vec3 local) const {
    return position() + rotation() * engine::scale(local_scale_, local);
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
    // Undoes transform_point in reverse order: translation, rotation, then scale. The conjugate is
    // the inverse only for unit quaternions, which is why the rotation setters normalize.
    Vec3 v = rotation().conjugate() * (world - position());
    // A scale axis near zero divides by 1 instead, keeping the result finite, though that axis
    // cannot round-trip.
    auto safe = [](float s) { return std::abs(s) < 1e-9f ? 1.0f : s; };
    return {v.x / safe(local_scale_.x), v.y / safe(local_scale_.y), v.z / safe(local_scale_.z)};
}

// ---------------------------------------------------------------- Component

Transform& Component::transform() const {
    return owner_->transform();
}
Engine& Component::engine() const {
    return owner_->engine();
}

std::string_view Component::class_name() const {
    const ClassInfo* info = Registry::instance().find(typeid(*this));
    return info ? std::string_view(info->name) : std::string_view{};
}

std::string Component::describe() const {
    std::string_view cls = class_name();
    return owner_->path() + " (" + (cls.empty() ? std::string("component") : std::string(cls)) +
           ")";
}

// ---------------------------------------------------------------- Behaviour

void Behaviour::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    engine().enabled_changed(*this);
}

bool Behaviour::is_active_and_enabled() const {
    return enabled_ && awoken_ && alive() && game_object().active_in_hierarchy();
}

SequenceHandle Behaviour::start_sequence(Sequence sequence, std::string_view name) {
    // A registered class "Door" with the name "Cycle" is labelled "Door.Cycle"; an unregistered
    // one gets "Behaviour.Cycle".
    std::string label = std::string(class_name().empty() ? "Behaviour" : class_name());
    if (!name.empty()) label += "." + std::string(name);
    return engine().scheduler().start(this, std::move(sequence), std::move(label));
}

SequenceHandle Behaviour::start_sequence(std::string_view name) {
    const ClassInfo* info = Registry::instance().find(typeid(*this));
    const SequenceInfo* seq = info ? info->find_sequence(name) : nullptr;
    if (!seq) {
        log_error("sequence: " + describe() + " has no sequence named '" + std::string(name) + "'");
        // The empty handle lets the caller carry on after the logged error; nothing was scheduled.
        return {};
    }
    return start_sequence(seq->make(*this), name);
}

void Behaviour::stop_sequence(SequenceHandle handle) {
    engine().scheduler().stop(handle);
}
void Behaviour::stop_all_sequences() {
    engine().scheduler().stop_owned_by(this);
}
bool Behaviour::sequence_running(SequenceHandle handle) const {
    return engine().scheduler().running(handle);
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(Engine& engine, Scene& scene, std::string name)
    : engine_(engine), scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::set_active(bool active) {
    if (active_ == active) return;
    active_ = active;
    engine_.refresh_hierarchy(*this);
}

std::string GameObject::path() const {
    std::string out = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent())
        out = t->game_object().name() + "/" + out;
    return out;
}

void GameObject::attach(std::unique_ptr<Component> component) {
    // The owner must be set before the engine hears of the component, since transform() and
    // engine() dereference it. It is still null while the component's constructor runs, so
    // constructors cannot use them.
    component->owner_ = this;
    // Taken before the move, which leaves `component` null.
    Component& ref = *component;
    components_.push_back(std::move(component));
    engine_.component_added(*this, ref);
}

}  // namespace engine
