// The settings' sound slider is what the player hears: the effects of a level play at the volume
// it was moved to, the music at its own, and a new launch starts at the stored volume.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/ui/slider.h"
#include "game/career/Mode1Gameplay.h"
#include "game/career/scene/city_scene.h"
#include "game/core/play_selection.h"
#include "game/core/saved_keys.h"
#include "game/core/scene_names.h"
#include "game/frontend/Mainmenu.h"
#include "game/frontend/scene/frontend_scenes.h"

namespace {

// The gain the mixer last handed out for each voice of a source.
class HeardGains final : public engine::AudioBackend {
public:
    void mix(std::span<const engine::AudioVoice> voices, std::int64_t, float) override {
        last.assign(voices.begin(), voices.end());
    }
    float gain_of(const engine::AudioSource* source) const {
        for (const engine::AudioVoice& v : last)
            if (v.source.get() == source) return v.gain;
        return -1;
    }
    std::vector<engine::AudioVoice> last;
};

class SoundVolume : public ::testing::Test {
protected:
    SoundVolume() {
        engine::reset_statics();
        engine::Log::instance().clear();
        game::register_frontend_scenes(e.scenes());
        game::register_city_scene(e.scenes());
        auto backend = std::make_unique<HeardGains>();
        heard = backend.get();
        e.system<engine::AudioMixer>().set_backend(std::move(backend));
    }
    ~SoundVolume() override { engine::reset_statics(); }

    void load(std::string_view scene) {
        ASSERT_TRUE(e.load_scene(scene));
        e.run_frames(3);
    }

    engine::Engine e;
    HeardGains* heard = nullptr;
};

TEST_F(SoundVolume, TheSliderSetsTheLevelsEffectsAndLeavesItsMusicAlone) {
    e.store().set_int(game::keys::Once, 1);
    load(game::scenes::Garage);
    game::Mainmenu& menu = *game::Mainmenu::Instance.get();
    ASSERT_TRUE(menu.soundSlider);
    menu.soundSlider->set_value(0.25f);

    game::PlaySelection::LevelNO = 0;
    load(game::scenes::Gameplay);
    game::Mode1Gameplay& level = *game::Mode1Gameplay::instance.get();
    level.Horn();
    level.Music->play();
    e.frame();
    EXPECT_FLOAT_EQ(heard->gain_of(level.Horn_sound.get()), 0.25f * level.Horn_sound->volume);
    EXPECT_FLOAT_EQ(heard->gain_of(level.Music.get()), level.Music->volume);
}

TEST_F(SoundVolume, ALaunchStartsAtTheStoredVolume) {
    e.store().set_float(game::keys::SoundVolume, 0.4f);
    load(game::scenes::Startup);
    EXPECT_FLOAT_EQ(e.system<engine::AudioMixer>().group_volume(engine::AudioGroup::effects), 0.4f);
}

}  // namespace
