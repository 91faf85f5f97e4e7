// Game objects, transforms, components and behaviours: the scene graph every game system hangs
// on. Objects are created and destroyed through the Engine (see engine.h); the lifecycle rules
// that decide when each behaviour hook runs live in lifecycle.cpp and are listed in engine.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"

namespace engine {

class Engine;
class GameObject;
class Scene;

// Position, rotation and scale relative to the parent, and the ordered list of children.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& game_object() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t child_count() const { return children_.size(); }
    // Child number i; throws MissingReference when there is none.
    Transform& child(std::size_t i) const;
    // A descendant by a path of names separated by '/', or nullptr.
    Transform* find(std::string_view path) const;
    // Re-parents, keeping the world pose unless told otherwise. nullptr makes it a root.
    void set_parent(Transform* parent, bool keep_world_pose = true);
    bool is_child_of(const Transform& ancestor) const;

    Vec3 local_position() const { return local_position_; }
    Quat local_rotation() const { return local_rotation_; }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_position(Vec3 p) {
        local_position_ = p;
        moved();
    }
    void set_local_rotation(Quat q) {
        local_rotation_ = q.normalized();
        moved();
    }
    void set_local_scale(Vec3 s) {
        local_scale_ = s;
        moved();
    }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossy_scale() const;
    void set_position(Vec3 world);
    void set_rotation(Quat world);
    void set_pose(Vec3 world_position, Quat world_rotation) {
        set_position(world_position);
        set_rotation(world_rotation);
    }

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;

    // Changes whenever the world pose may have changed (this transform or an ancestor moved), so
    // a watcher that kept the number it last saw can skip reading a pose that stood still.
    std::uint64_t pose_version() const { return pose_version_; }

private:
    friend class Engine;
    // The world pose is worked out once after a change of this transform or of an ancestor and
    // then read from here, by the same arithmetic as walking the parents on every read. A dirty
    // transform's descendants are all dirty too, so marking stops at the first dirty one.
    void moved();
    void refresh_world() const;

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 local_position_{};
    Quat local_rotation_{};
    Vec3 local_scale_{1, 1, 1};
    mutable bool world_stale_ = true;
    std::uint64_t pose_version_ = 0;
    mutable Vec3 world_position_{};
    mutable Quat world_rotation_{};
    mutable Vec3 world_scale_{1, 1, 1};
};

// What a behaviour is told about a contact. Valid only during the call.
struct Contact {
    Object* collider = nullptr;   // the other collider component
    GameObject* other = nullptr;  // the other collider's object
    std::string_view tag;         // that object's tag
};

class Component : public Object {
public:
    GameObject& game_object() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    // The class name this component registered under ("" when it did not register).
    std::string_view class_name() const;
    // Path of the owning object from its root, for log lines.
    std::string describe() const;

protected:
    Component() = default;

private:
    friend class Engine;
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

// A component with an enabled flag and lifecycle hooks. Hooks run inside the engine's guard.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled, awake and on an object that is active in the hierarchy.
    bool is_active_and_enabled() const;

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void fixed_update() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void trigger_enter(const Contact&) {}
    virtual void trigger_exit(const Contact&) {}
    virtual void collision_enter(const Contact&) {}
    virtual void application_pause(bool) {}
    virtual void application_quit() {}

    // Runs the body at once up to its first wait; the sequence belongs to this behaviour.
    SequenceHandle start_sequence(Sequence sequence, std::string_view name = {});
    // Starts a sequence registered under `name` for this class; an unknown name is an error line.
    SequenceHandle start_sequence(std::string_view name);
    void stop_sequence(SequenceHandle handle);
    void stop_all_sequences();
    bool sequence_running(SequenceHandle handle) const;

private:
    friend class Engine;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enable_sent_ = false;  // on_enable delivered, on_disable not yet
    bool start_queued_ = false;
    bool destroy_sent_ = false;
};

class GameObject : public Object {
public:
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }

    bool active_self() const { return active_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return engine_; }
    Scene& scene() const { return *scene_; }
    // The path of names from the root ("Canvas/mainP").
    std::string path() const;

    template <class T, class... Args>
    T& add_component(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    template <class T>
    T* get_component() const {
        for (const auto& c : components_)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth-first; inactive ones only when asked.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) {
        if (!include_inactive && !active_in_hierarchy_) return nullptr;
        if (T* t = get_component<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->game_object().get_component_in_children<T>(include_inactive))
                return t;
        return nullptr;
    }
    template <class T>
    T* get_component_in_parent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->game_object().get_component<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    GameObject(Engine& engine, Scene& scene, std::string name);
    ~GameObject() override;

private:
    friend class Engine;
    void attach(std::unique_ptr<Component> component);

    Engine& engine_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool active_in_hierarchy_ = true;
    bool destroy_queued_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
