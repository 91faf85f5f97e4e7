// Scenes and the catalog of scene builders. A builder is registered under one or more names and a
// build position; loading a scene runs its builder, which creates the scene's objects through the
// engine. The engine (engine.h) owns the loaded scenes and performs loads at the end of a frame.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class GameObject;

class Scene {
public:
    Scene(std::string name, int build_index) : name_(std::move(name)), build_index_(build_index) {}

    const std::string& name() const { return name_; }
    int build_index() const { return build_index_; }
    const std::vector<GameObject*>& roots() const { return roots_; }

private:
    friend class Engine;
    std::string name_;
    int build_index_;
    std::vector<GameObject*> roots_;
};

struct SceneEntry {
    std::vector<std::string> names;  // the first is the scene's own name
    int build_index = -1;
    std::function<void(Engine&)> build;
};

class SceneCatalog {
public:
    // Registers a builder; a name or build position that is taken already is a programming error.
    void add(std::vector<std::string> names, int build_index, std::function<void(Engine&)> build);
    const SceneEntry* by_name(std::string_view name) const;
    const SceneEntry* by_index(int build_index) const;
    const std::vector<SceneEntry>& entries() const { return entries_; }

private:
    std::vector<SceneEntry> entries_;
};

}  // namespace engine
