// The menu scene's world props: the lucky wheel's free-spin hint hops while it shows and pops a
// size up at the top of each hop.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/statics.h"
#include "engine/ui/rect_transform.h"
#include "game/core/scene_names.h"
#include "game/frontend/scene/frontend_scenes.h"
#include "game/world/CursorSelector.h"

namespace {

class GarageScene : public ::testing::Test {
protected:
    GarageScene() { engine::reset_statics(); }
    ~GarageScene() override { engine::reset_statics(); }

    void load() {
        e = std::make_unique<engine::Engine>();
        game::register_frontend_scenes(e->scenes());
        ASSERT_TRUE(e->load_scene(game::scenes::Garage));
        e->run_frames(2);
    }

    std::unique_ptr<engine::Engine> e;
};

TEST_F(GarageScene, FreeSpinHintHopsAndShowsLargerFromItsLineUp) {
    load();
    e->find_path("Canvas/Reward_Panel")->set_active(true);
    e->find_path("Canvas/Reward_Panel/Frame/Spinner_Page")->set_active(true);
    engine::GameObject* hand = e->find_path("Canvas/Reward_Panel/Frame/Spinner_Page/Hand");
    ASSERT_NE(hand, nullptr);
    e->run_frames(2);
    ASSERT_TRUE(hand->active_in_hierarchy()) << "a fresh install has its free spin";
    auto* pop = hand->get_component<game::CursorSelector>();
    ASSERT_NE(pop, nullptr);
    ASSERT_GT(pop->zoomFactor, 1);
    const auto& rect = *hand->get_component<engine::ui::RectTransform>();
    float lowest = rect.anchored_position.y, highest = lowest;
    bool larger = false, plain = false;
    // Two hops, frame by frame: the size follows the height the hint stands at.
    for (int frame = 0; frame < 150; ++frame) {
        e->run_frames(1);
        float y = rect.anchored_position.y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        bool above = y >= pop->zoomTriggerPosition;
        EXPECT_FLOAT_EQ(hand->transform().local_scale().x, above ? pop->zoomFactor : 1.0f)
            << "frame " << frame << " at " << y;
        (above ? larger : plain) = true;
    }
    EXPECT_TRUE(larger && plain) << "the hop never crossed the line";
    // It hops within a few of its own heights, clear of the buttons above and below it.
    EXPECT_GT(highest - lowest, 20);
    EXPECT_LT(highest - lowest, 40);
}

}  // namespace
