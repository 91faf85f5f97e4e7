// The lifecycle rules of engine.h, in one place: when awake, on_enable, start, on_disable and
// on_destroy run, what a scene load does, and what the application events reach.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace engine {

// Rule 1: a component added to an active object wakes at once, except while its scene is being
// built: the whole scene wakes when its builder is done.
void Engine::component_added(GameObject& object, Component& component) {
    if (under_construction(object) || !object.active_in_hierarchy_) return;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) wake(*b);
}

// Rule 1 (then on_enable) and the queueing of rule 2. The object is active in the hierarchy.
void Engine::wake(Behaviour& b) {
    if (!b.awoken_) {
        b.awoken_ = true;
        behaviours_.push_back(&b);
        const ClassInfo* info = Registry::instance().of(b);
        if (!info || info->fixed_hook) fixed_updating_.push_back(&b);
        if (!info || info->update_hook) updating_.push_back(&b);
        if (!info || info->late_hook) late_updating_.push_back(&b);
        call_hook(b, "awake", [&] { b.awake(); });
    }
    if (b.enabled_ && !b.enable_sent_ && b.alive() && b.game_object().active_in_hierarchy_) {
        b.enable_sent_ = true;
        call_hook(b, "on_enable", [&] { b.on_enable(); });
        if (!b.started_ && !b.start_queued_) {
            b.start_queued_ = true;
            start_queue_.push_back(&b);
        }
    }
}

// Rule 4.
void Engine::sleep(Behaviour& b, bool leaving_hierarchy) {
    if (leaving_hierarchy) scheduler_.stop_owned_by(&b);
    if (b.enable_sent_) {
        b.enable_sent_ = false;
        call_hook(b, "on_disable", [&] { b.on_disable(); });
    }
}

void Engine::enabled_changed(Behaviour& b) {
    GameObject& object = b.game_object();
    if (!b.alive() || under_construction(object) || !object.active_in_hierarchy_) return;
    if (b.enabled_)
        wake(b);
    else
        sleep(b, false);
}

// Rules 1 and 4 for a subtree whose activity may have changed (set_active, re-parenting).
void Engine::refresh_hierarchy(GameObject& object) {
    Transform* parent = object.transform_.parent_;
    bool now = object.active_ && (!parent || parent->owner_.active_in_hierarchy_);
    if (now == object.active_in_hierarchy_) return;
    object.active_in_hierarchy_ = now;
    if (!under_construction(object) && object.alive()) {
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(object.components_[i].get());
            if (!b || !b->alive()) continue;
            if (now)
                wake(*b);
            else
                sleep(*b, true);
        }
    }
    for (Transform* child : std::vector<Transform*>(object.transform_.children_))
        refresh_hierarchy(child->owner_);
}

// Rule 2: every awake of the scene has run before this is first called for it.
void Engine::awaken_scene(Scene& scene) {
    std::vector<Behaviour*> order;
    auto collect = [&](GameObject& o) {
        if (!o.active_in_hierarchy_) return;
        for (auto& c : o.components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) order.push_back(b);
    };
    for (GameObject* root : std::vector<GameObject*>(scene.roots_)) visit_tree(*root, collect);
    for (Behaviour* b : order)
        if (b->alive() && b->game_object().active_in_hierarchy_) wake(*b);
}

// Rule 2.
void Engine::run_starts() {
    for (std::size_t i = 0; i < start_queue_.size(); ++i) {
        Behaviour* b = start_queue_[i];
        if (!b) continue;
        b->start_queued_ = false;
        if (b->started_ || !b->is_active_and_enabled()) continue;
        b->started_ = true;
        call_hook(*b, "start", [b] { b->start(); });
    }
    start_queue_.clear();
}

// Rule 5, first half: gone at once.
void Engine::mark_destroyed(GameObject& object) {
    if (!object.alive()) return;
    for (Transform* child : object.transform_.children_) mark_destroyed(child->owner_);
    for (auto& c : object.components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) scheduler_.stop_owned_by(b);
        if (c->alive()) c->mark_dead(c->describe());
    }
    object.mark_dead(object.path());
    if (!object.destroy_queued_) {
        object.destroy_queued_ = true;
        destroyed_objects_.push_back(&object);
    }
}

// Rule 5, second half: hooks and release at the end of the frame. Hooks may destroy more.
void Engine::release_destroyed() {
    if (destroyed_objects_.empty() && destroyed_components_.empty()) return;
    auto farewell = [this](Component& c) {
        auto* b = dynamic_cast<Behaviour*>(&c);
        if (!b) return;
        scheduler_.stop_owned_by(b);
        if (b->enable_sent_) {
            b->enable_sent_ = false;
            call_hook(*b, "on_disable", [b] { b->on_disable(); });
        }
        if (b->awoken_ && !b->destroy_sent_) {
            b->destroy_sent_ = true;
            call_hook(*b, "on_destroy", [b] { b->on_destroy(); });
        }
    };
    // A farewell may destroy more components and objects: go on until neither queue grows.
    std::size_t components_done = 0;
    std::size_t objects_done = 0;
    while (components_done < destroyed_components_.size() ||
           objects_done < destroyed_objects_.size()) {
        while (components_done < destroyed_components_.size())
            farewell(*destroyed_components_[components_done++]);
        while (objects_done < destroyed_objects_.size()) {
            GameObject& object = *destroyed_objects_[objects_done++];
            for (std::size_t i = 0; i < object.components_.size(); ++i)
                farewell(*object.components_[i]);
        }
    }
    scheduler_.collect();

    // Nothing may point at the dead once their memory goes.
    auto dead = [](const Behaviour* b) { return b && !b->alive(); };
    std::erase_if(behaviours_, dead);
    std::erase_if(fixed_updating_, dead);
    std::erase_if(updating_, dead);
    std::erase_if(late_updating_, dead);
    for (Behaviour*& b : start_queue_)
        if (dead(b)) b = nullptr;
    for (Component* c : destroyed_components_) {
        auto& list = c->owner_->components_;
        if (c->owner_->alive())
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    destroyed_components_.clear();
    for (GameObject* o : destroyed_objects_) {
        Transform* parent = o->transform_.parent_;
        if (parent && parent->owner_.alive()) {
            std::erase(parent->children_, &o->transform_);
        } else if (!parent) {
            std::erase(o->scene_->roots_, o);
        }
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->alive(); });
    destroyed_objects_.clear();
}

// Scene loads (end of frame): the old scene goes as if destroyed, the builder runs, the new
// scene wakes as a whole; its starts follow in the next frame.
void Engine::perform_load(const SceneEntry& entry) {
    for (GameObject* root : std::vector<GameObject*>(active_->roots_)) mark_destroyed(*root);
    release_destroyed();
    active_ = std::make_unique<Scene>(entry.names.front(), entry.build_index);
    building_ = active_.get();
    const std::string& name = entry.names.front();
    bool built = guarded("scene: cannot build " + name, [&] { entry.build(*this); });
    building_ = nullptr;
    if (!built) {
        // Half a scene would fail on every frame for what it lacks: it goes, and the scene
        // stays empty.
        for (GameObject* root : std::vector<GameObject*>(active_->roots_)) mark_destroyed(*root);
        release_destroyed();
        return;
    }
    log_info("scene: loaded " + name);
    awaken_scene(*active_);
}

// Rule 6.
void Engine::send_contact(GameObject& target, ContactKind kind, const Contact& contact) {
    if (!target.alive() || !target.active_in_hierarchy_) return;
    // A handler earlier in this dispatch may have destroyed the other side (a checkpoint that
    // fires once): nothing more is heard from it.
    if (contact.other && !contact.other->alive()) return;
    for (std::size_t i = 0; i < target.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(target.components_[i].get());
        if (!b || !b->alive() || !b->awoken_) continue;
        switch (kind) {
            case ContactKind::trigger_enter:
                call_hook(*b, "trigger_enter", [&] { b->trigger_enter(contact); });
                break;
            case ContactKind::trigger_exit:
                call_hook(*b, "trigger_exit", [&] { b->trigger_exit(contact); });
                break;
            case ContactKind::collision_enter:
                call_hook(*b, "collision_enter", [&] { b->collision_enter(contact); });
                break;
        }
    }
}

// Rule 7.
void Engine::application_pause(bool paused) {
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->alive()) call_hook(*b, "application_pause", [&] { b->application_pause(paused); });
    }
    for (std::size_t s = 0; s < systems_.size(); ++s)
        guarded("application pause", [&] { systems_[s]->application_pause(paused); });
    if (paused) store_->flush();
}

void Engine::application_quit() {
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->alive()) call_hook(*b, "application_quit", [&] { b->application_quit(); });
    }
    for (std::size_t s = 0; s < systems_.size(); ++s)
        guarded("application quit", [&] { systems_[s]->application_quit(); });
    store_->flush();
}

}  // namespace engine
