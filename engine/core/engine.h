// The engine: owns the objects and scenes, the clocks, the sequences, the store and the device
// services, and runs the frame loop. One Engine is one run of the game (a test makes its own).
//
// Lifecycle, exactly (implemented in lifecycle.cpp, one test per rule in tests/engine):
//  1. awake: once, when a behaviour first belongs to an active hierarchy (scene load, activation,
//     or being added to an active object); then on_enable if the behaviour is enabled.
//  2. start: once, before the behaviour's first update, in the first frame after it was enabled.
//     All awakes of a loaded scene run before any start of it.
//  3. Each frame: fixed steps (fixed_update, a physics step, contact dispatch, per 0.02 s of
//     scaled time), then update of every started, enabled behaviour, then waiting sequences
//     resume, then late_update, then rendering, then end-of-frame sequences, then deferred
//     destroys, then a requested scene load.
//  4. on_disable when a behaviour is disabled or its object leaves the active hierarchy. Leaving
//     the active hierarchy also stops the sequences of the object's behaviours; disabling a
//     behaviour alone does not.
//  5. on_destroy when destroyed. A destroyed object reads as gone at once (handles read false,
//     finds miss it, its sequences end); on_disable, on_destroy and the release of its memory
//     follow at the end of the frame.
//  6. Contacts: trigger_enter, trigger_exit, collision_enter, dispatched after each physics step
//     to the awake behaviours (enabled or not) of both objects involved.
//  7. Application events: application_pause(bool), application_quit; both flush the store.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/guard.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/sequence.h"
#include "engine/core/services.h"
#include "engine/core/time.h"
#include "engine/store/store.h"

namespace engine {

// A subsystem that takes part in the frame loop (physics, audio, rendering, ...). Created on
// first use through Engine::system<T>(), one per engine, called in creation order (a system
// made during a call, say by the renderer, takes part from that call on).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void fixed_step() {}
    virtual void render() {}
    virtual void frame_end() {}
    virtual void application_pause(bool) {}
    virtual void application_quit() {}
};

struct EngineConfig {
    std::unique_ptr<ClockSource> clock;  // default: a virtual clock of 1/60 s frames
    std::filesystem::path store_file;    // empty: the store lives in memory only
    Device device;
    std::uint32_t seed = 1;
    DateTime wall_clock = {2026, 1, 5, 12, 0, 0};
};

enum class ContactKind { trigger_enter, trigger_exit, collision_enter };

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    SceneCatalog& scenes() { return catalog_; }
    Store& store() { return *store_; }
    Device& device() { return device_; }
    Random& random() { return random_; }
    WallClock& wall_clock() { return wall_clock_; }
    DateTime now() const { return wall_clock_.now(time_.realtime_ticks()); }
    ClockSource& clock() { return *clock_; }

    template <class T>
    T& system() {
        if (T* t = find_system<T>()) return *t;
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        systems_.push_back(std::move(made));
        return ref;
    }
    template <class T>
    T* find_system() {
        const std::type_info* type = &typeid(T);
        for (const SystemLookup& seen : system_lookups_)
            if (seen.type == type) return static_cast<T*>(seen.system);
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                system_lookups_.push_back({type, t});
                return t;
            }
        return nullptr;
    }

    // --- objects
    // A new object, a root of the scene being built (or the active scene) or a child of `parent`.
    GameObject& create_object(std::string name, GameObject* parent = nullptr);
    void destroy(GameObject& object);
    void destroy(Component& component);
    // Moves a root object (and its subtree) into the scene that survives loads.
    void dont_destroy_on_load(GameObject& object);

    Scene& active_scene() { return *active_; }
    Scene& persistent_scene() { return persistent_; }
    // First object with that name that is active in the hierarchy: active scene, then persistent.
    GameObject* find(std::string_view name);
    // A path of names from a root ("Canvas/mainP"), inactive objects included: active scene first.
    GameObject* find_path(std::string_view path);
    // Objects with the tag, active in the hierarchy of the active scene, in scene order.
    std::vector<GameObject*> find_with_tag(std::string_view tag);
    // Every live object of the active scene and then the persistent one, depth-first.
    template <class F>
    void for_each_object(F&& visit) {
        for (Scene* scene : {active_.get(), &persistent_})
            for (GameObject* root : std::vector<GameObject*>(scene->roots_))
                visit_tree(*root, visit);
    }
    template <class T>
    T* find_object_of_type(bool include_inactive = false) {
        T* found = nullptr;
        for_each_object([&](GameObject& o) {
            if (found || (!include_inactive && !o.active_in_hierarchy())) return;
            found = o.get_component<T>();
        });
        return found;
    }

    // --- scenes. Loads happen at the end of the frame that asked; false for an unknown scene.
    bool load_scene(std::string_view name);
    bool load_scene(int build_index);
    void reload_scene();
    bool load_pending() const { return pending_load_ != nullptr; }

    // --- the frame loop
    void frame();
    void run_frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    void application_pause(bool paused);
    void application_quit();

    // --- for engine systems
    void send_contact(GameObject& target, ContactKind kind, const Contact& contact);
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;

    template <class F>
    void visit_tree(GameObject& object, F& visit) {
        if (!object.alive()) return;
        visit(object);
        for (Transform* child : std::vector<Transform*>(object.transform().children()))
            visit_tree(child->game_object(), visit);
    }

    // lifecycle.cpp
    void component_added(GameObject& object, Component& component);
    void enabled_changed(Behaviour& behaviour);
    void refresh_hierarchy(GameObject& object);
    void wake(Behaviour& behaviour);
    void sleep(Behaviour& behaviour, bool leaving_hierarchy);
    void awaken_scene(Scene& scene);
    void run_starts();
    void mark_destroyed(GameObject& object);
    void release_destroyed();
    void perform_load(const SceneEntry& entry);
    template <class F>
    void call_hook(Behaviour& behaviour, const char* hook, F&& body);

    void set_parent(GameObject& child, GameObject* parent, bool keep_world_pose);
    void move_to_scene(GameObject& object, Scene& scene);
    bool under_construction(const GameObject& object) const;

    std::unique_ptr<ClockSource> clock_;
    Time time_;
    Scheduler scheduler_;
    SceneCatalog catalog_;
    std::unique_ptr<Store> store_;
    Device device_;
    Random random_;
    WallClock wall_clock_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unique_ptr<Scene> active_;
    Scene persistent_{"DontDestroyOnLoad", -1};
    Scene* building_ = nullptr;

    std::vector<Behaviour*> behaviours_;  // awake order
    // The awake ones with a fixed_update, update or late_update of their own, awake order.
    std::vector<Behaviour*> fixed_updating_, updating_, late_updating_;
    std::vector<Behaviour*> start_queue_;
    std::vector<GameObject*> destroyed_objects_;
    std::vector<Component*> destroyed_components_;
    const SceneEntry* pending_load_ = nullptr;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    // Systems found by type before: they are only ever added, so the first one a type finds
    // stays its answer (a search walks the systems with a dynamic_cast each).
    struct SystemLookup {
        const std::type_info* type;
        void* system;
    };
    std::vector<SystemLookup> system_lookups_;
    std::int64_t last_autosave_ticks_ = 0;
};

// Runs one hook of one behaviour inside the guard; the error line names the object and hook.
template <class F>
void Engine::call_hook(Behaviour& behaviour, const char* hook, F&& body) {
    try {
        body();
    } catch (...) {
        report_failure(behaviour.describe() + " " + hook, std::current_exception());
    }
}

}  // namespace engine
