/*
 * Gathers scene-adding functions during static initialisation, then runs them all against a
 * catalog.
 */
#include "app/scenes.h"

#include <vector>

namespace app {

namespace {
// Built on first use, so registrations in other files find it ready whatever the initialisation
// order.
std::vector<void (*)(engine::SceneCatalog&)>& registrars() {
    static std::vector<void (*)(engine::SceneCatalog&)> list;
    return list;
}
}  // namespace

SceneRegistration::SceneRegistration(void (*add)(engine::SceneCatalog&)) {
    registrars().push_back(add);
}

void register_scenes(engine::SceneCatalog& catalog) {
    for (auto add : registrars()) add(catalog);
}

}  // namespace app
