/*
 * Keeps the tree of objects and scenes and runs the frame that drives behaviours, systems and
 * sequences. Objects are owned by objects_, while the scenes' root lists and the transforms' child
 * lists hold plain pointers, so an edit of the tree has to keep both kinds of list in step with
 * each object's scene. Destroying and scene loading are split in two: the calls here mark or
 * record a request, and frame carries it out near its end, once the hooks and sequences of that
 * frame have run.
 */
#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Writes the game has not flushed itself (on pause and quit) reach the file at least this often.
constexpr std::int64_t kAutosaveTicks = 5 * kTicksPerSecond;
}  // namespace

// The scheduler is built on time_, which is declared before it and so already exists. An unnamed
// scene with index -1 is active from the start, so objects can be created before any load.
Engine::Engine(EngineConfig config)
    : clock_(config.clock ? std::move(config.clock) : std::make_unique<VirtualClock>()),
      scheduler_(time_),
      store_(std::make_unique<Store>(config.store_file)),
      device_(config.device),
      random_(config.seed),
      active_(std::make_unique<Scene>("", -1)) {
    // Ties the configured date to tick 0 of real time, the scale that now() reads it on.
    wall_clock_.set(config.wall_clock, 0);
}

Engine::~Engine() {
    // Every behaviour hears on_disable and on_destroy, as when its scene unloads.
    for (Scene* scene : {active_.get(), &persistent_})
        for (GameObject* root : std::vector<GameObject*>(scene->roots_)) mark_destroyed(*root);
    // Runs while the systems still exist; they are dropped only after the objects are released.
    release_destroyed();
    // These entries point into systems_, so they go before what they point to.
    system_lookups_.clear();
    systems_.clear();
}

// A parent decides the scene; without one, the scene under construction comes before the active
// one, so objects made during a load land in the new scene.
GameObject& Engine::create_object(std::string name, GameObject* parent) {
    Scene& scene = parent ? parent->scene() : (building_ ? *building_ : *active_);
    objects_.push_back(std::make_unique<GameObject>(*this, scene, std::move(name)));
    GameObject& object = *objects_.back();
    if (parent) {
        object.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&object.transform_);
        // A child made under an inactive parent starts out inactive in the hierarchy as well.
        object.active_in_hierarchy_ = parent->active_in_hierarchy_;
    } else {
        scene.roots_.push_back(&object);
    }
    return object;
}

void Engine::destroy(GameObject& object) {
    // A second destroy of the same object does nothing, so it is not marked twice.
    if (!object.alive()) return;
    mark_destroyed(object);
}

void Engine::destroy(Component& component) {
    if (!component.alive()) return;
    // Its sequences stop now, not at the end of the frame when the component is released.
    if (auto* b = dynamic_cast<Behaviour*>(&component)) scheduler_.stop_owned_by(b);
    component.mark_dead(component.describe());
    // Queued rather than freed, because the caller may be running inside this very component.
    destroyed_components_.push_back(&component);
}

// Changes the scene pointer of the whole subtree but no root list; callers move the root's entry
// themselves.
void Engine::move_to_scene(GameObject& object, Scene& scene) {
    object.scene_ = &scene;
    for (Transform* child : object.transform_.children_) move_to_scene(child->owner_, scene);
}

void Engine::dont_destroy_on_load(GameObject& object) {
    GameObject* root = &object;
    while (root->transform_.parent_) root = &root->transform_.parent_->owner_;
    if (root != &object)
        log_warning("scene: " + object.path() +
                    " is not a root object; its root survives scene loads instead");
    if (root->scene_ == &persistent_) return;
    // The old scene's list must be edited before move_to_scene overwrites the pointer that leads
    // to it.
    auto& roots = root->scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    persistent_.roots_.push_back(root);
    move_to_scene(*root, persistent_);
}

void Engine::set_parent(GameObject& child, GameObject* parent, bool keep_world_pose) {
    Transform& t = child.transform_;
    // A loop in the tree would make walks up or down it endless, so this is refused before
    // anything changes.
    if (parent && (parent == &child || parent->transform_.is_child_of(t))) {
        log_error("scene: cannot make " + child.path() + " a child of its own descendant");
        return;
    }
    // Read while the old parent is still linked; after the relinking below they could no longer be
    // worked out from it.
    Vec3 position = t.position();
    Quat rotation = t.rotation();
    if (t.parent_) {
        auto& siblings = t.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
    } else {
        auto& roots = child.scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), &child), roots.end());
    }
    t.parent_ = parent ? &parent->transform_ : nullptr;
    t.moved();
    if (parent) {
        parent->transform_.children_.push_back(&t);
        // The new parent may belong to another scene, so the child's subtree follows it there.
        move_to_scene(child, *parent->scene_);
    } else {
        // Without a parent the child becomes a root of the scene it is already in.
        child.scene_->roots_.push_back(&child);
    }
    if (keep_world_pose) t.set_pose(position, rotation);
    // Last, once links, scene and pose are settled, because the new parent may be active where the
    // old one was not, or the reverse.
    refresh_hierarchy(child);
}

bool Engine::under_construction(const GameObject& object) const {
    return building_ && object.scene_ == building_;
}

GameObject* Engine::find(std::string_view name) {
    GameObject* found = nullptr;
    // The walk cannot be stopped early, so the test on found keeps the first match and skips the
    // comparison for the rest.
    for_each_object([&](GameObject& o) {
        if (!found && o.active_in_hierarchy() && o.name() == name) found = &o;
    });
    return found;
}

GameObject* Engine::find_path(std::string_view path) {
    // "Canvas/mainP" splits at 6 into the root "Canvas" and the rest "mainP"; without a slash the
    // whole path is the root's name.
    std::size_t slash = path.find('/');
    std::string_view root_name = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    for (Scene* scene : {active_.get(), &persistent_})
        for (GameObject* root : scene->roots_) {
            // Roots may share a name: when one lacks the rest of the path, the search goes on to
            // the next.
            if (!root->alive() || root->name() != root_name) continue;
            if (Transform* t = root->transform_.find(rest)) return &t->owner_;
        }
    return nullptr;
}

std::vector<GameObject*> Engine::find_with_tag(std::string_view tag) {
    std::vector<GameObject*> out;
    auto visit = [&](GameObject& o) {
        if (o.active_in_hierarchy() && o.tag() == tag) out.push_back(&o);
    };
    // Only the active scene is searched, unlike find, which also covers the persistent one.
    for (GameObject* root : std::vector<GameObject*>(active_->roots_)) visit_tree(*root, visit);
    return out;
}

bool Engine::load_scene(std::string_view name) {
    const SceneEntry* entry = catalog_.by_name(name);
    if (!entry) {
        log_error("scene: no scene named '" + std::string(name) +
                  "' is registered; the load is ignored");
        return false;
    }
    // The last valid request in a frame wins; an unknown name returns above and leaves an earlier
    // request in place.
    pending_load_ = entry;
    return true;
}

bool Engine::load_scene(int build_index) {
    const SceneEntry* entry = catalog_.by_index(build_index);
    if (!entry) {
        log_error("scene: no scene at build position " + std::to_string(build_index) +
                  "; the load is ignored");
        return false;
    }
    pending_load_ = entry;
    return true;
}

void Engine::reload_scene() {
    const SceneEntry* entry = catalog_.by_name(active_->name());
    if (!entry) {
        log_error("scene: the active scene '" + active_->name() + "' cannot be reloaded");
        return;
    }
    pending_load_ = entry;
}

void Engine::frame() {
    int steps = time_.begin_frame(clock_->next_frame_ticks());
    // Before the fixed steps, since fixed_update is skipped for behaviours that have not started.
    run_starts();
    for (int step = 0; step < steps; ++step) {
        time_.set_in_fixed_step(true);
        // Indexed, with the size read again each time, because a hook can wake new behaviours and
        // grow the list, which would invalidate iterators.
        for (std::size_t i = 0; i < fixed_updating_.size(); ++i) {
            Behaviour* b = fixed_updating_[i];
            if (b->started_ && b->is_active_and_enabled())
                call_hook(*b, "fixed_update", [b] { b->fixed_update(); });
        }
        for (std::size_t s = 0; s < systems_.size(); ++s)
            guarded("physics step", [&] { systems_[s]->fixed_step(); });
        time_.set_in_fixed_step(false);
    }
    // Again, so behaviours woken during the fixed steps start in time for this frame's update.
    run_starts();
    for (std::size_t i = 0; i < updating_.size(); ++i) {
        Behaviour* b = updating_[i];
        // One woken during this loop has not started yet and is passed over until a later
        // run_starts.
        if (b->started_ && b->is_active_and_enabled())
            call_hook(*b, "update", [b] { b->update(); });
    }
    scheduler_.resume_waiting();
    for (std::size_t i = 0; i < late_updating_.size(); ++i) {
        Behaviour* b = late_updating_[i];
        if (b->started_ && b->is_active_and_enabled())
            call_hook(*b, "late_update", [b] { b->late_update(); });
    }
    for (std::size_t s = 0; s < systems_.size(); ++s)
        guarded("render", [&] { systems_[s]->render(); });
    scheduler_.resume_end_of_frame();
    // After the last hooks and sequences of the frame, so none of them meets freed memory, and
    // before a load replaces the scene.
    release_destroyed();
    // The request is cleared before the load runs, so one made during the load is kept for the
    // next frame instead of being wiped.
    if (pending_load_) perform_load(*std::exchange(pending_load_, nullptr));
    for (std::size_t s = 0; s < systems_.size(); ++s)
        guarded("frame end", [&] { systems_[s]->frame_end(); });
    // Unscaled time keeps saving going while the game's time is slowed or stopped.
    if (time_.unscaled_ticks() - last_autosave_ticks_ >= kAutosaveTicks) {
        // Reset even when nothing is dirty, so a write just after a check waits about 5 s for the
        // next one.
        last_autosave_ticks_ = time_.unscaled_ticks();
        if (store_->dirty()) store_->flush();
    }
}

}  // namespace engine
