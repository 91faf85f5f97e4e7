/*
 * Keeps scene builders in a list and finds them by linear search on a name or build position,
 * giving nullptr on a miss. Adding checks the names and position against the stored entries before
 * it stores anything.
 */
#include "engine/core/scene.h"

#include <cassert>
#include <stdexcept>

namespace engine {

void SceneCatalog::add(std::vector<std::string> names, int build_index,
                       std::function<void(Engine&)> build) {
    for (const std::string& name : names)
        if (by_name(name))
            throw std::logic_error("scene: the name '" + name + "' is registered twice");
    // A negative position means none, so many entries may share -1.
    if (build_index >= 0 && by_index(build_index))
        throw std::logic_error("scene: build position " + std::to_string(build_index) +
                               " is registered twice");
    // This may move the stored entries, so pointers from earlier lookups must not be kept across
    // it.
    entries_.push_back({std::move(names), build_index, std::move(build)});
}

const SceneEntry* SceneCatalog::by_name(std::string_view name) const {
    for (const SceneEntry& e : entries_)
        for (const std::string& n : e.names)
            if (n == name) return &e;
    return nullptr;
}

const SceneEntry* SceneCatalog::by_index(int build_index) const {
    for (const SceneEntry& e : entries_)
        if (e.build_index == build_index) return &e;
    return nullptr;
}

}  // namespace engine
