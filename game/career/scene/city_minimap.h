// The city level's way-finding on the screen: the live minimap in the driving screen's top
// right corner (the city's streets with the level's route, a dot for the bus and one for the
// next target), the distance to that target along the route under it ("Stop 230 m"), and the
// same marks on the full-screen map panel, where the bus's dot says "You are here" and every
// target not yet reached carries its name.
//
// The targets are the level's stop (its pick-up volume), the toll plaza and the drop-off point,
// in driving order. A stop counts as reached once its volume is gone (the boarding takes it
// away); the toll plaza once the bus has driven past it along the route; the drop-off point is
// the last target and stays the next one to the end.
#pragma once

#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game::city {

class CityMinimap : public engine::Behaviour {
public:
    enum class Kind { stop, toll, drop_off };
    struct Target {
        Kind kind;
        float distance;         // metres along the route
        engine::Vec3 position;  // of its volume
        engine::Ref<engine::GameObject> trigger;
        bool reached = false;
    };
    // A picture of the whole ground (`half_size` metres each way from the map's centre) with
    // the marks placed on it: the bus's and one per target.
    struct View {
        engine::Ref<engine::ui::RectTransform> picture, bus;
        std::vector<engine::Ref<engine::ui::RectTransform>> targets;
        bool every_target = false;  // true: every target not reached; false: the next one only
    };

    std::vector<engine::Vec3> route;
    std::vector<Target> targets;
    float half_size = 900;
    engine::Ref<engine::GameObject> bus;
    std::vector<View> views;
    engine::Ref<engine::ui::Text> distanceText;

    void update() override;

    // The first target not yet reached; nullptr for a level without targets.
    const Target* next_target() const;
    // Metres along the route from the bus to the next target (0 once the bus is past it).
    float distance_to_next() const { return distance_to_next_; }
    // How far along the route the point nearest to `p` lies.
    float along_route(engine::Vec3 p) const;
    static const char* name_of(Kind kind);

private:
    engine::ui::Vec2 on_picture(const View& view, engine::Vec3 world) const;
    float distance_to_next_ = 0;
};

}  // namespace game::city
