// The game's sound files and where the level scenes play them: every clip of the catalogue is in
// content/sounds/, decodes, stays clear of full scale and is short enough to ship; the city's
// sixteen sources, the off-road scene's nine, the buses' engine sounds and the rain level's
// weather all carry their clips, the rain sounding only in the rain level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "game/career/Mode1Gameplay.h"
#include "game/career/scene/city_scene.h"
#include "game/common/bus_look.h"
#include "game/common/sound_bank.h"
#include "game/core/play_selection.h"
#include "game/core/scene_names.h"
#include "game/offroad/Gameplay.h"
#include "game/offroad/scene/offroad_scene.h"
#include "game/world/MusicPlayer.h"
#include "game/world/RandomMusic.h"
#include "kit/vehicle/engine_sound.h"
#include "kit/vehicle/vehicle_controller.h"

namespace {

using game::Mode1Gameplay;

std::size_t sound_errors() {
    std::size_t n = 0;
    for (const engine::LogLine& l : engine::Log::instance().lines())
        n += l.level == engine::LogLevel::error;
    return n;
}

TEST(SoundBank, EveryClipIsThereDecodesAndStaysClearOfFullScale) {
    engine::Log::instance().clear();
    engine::Engine e;
    std::uintmax_t bytes = 0;
    for (std::string_view name : game::sounds::all) {
        engine::AudioClip clip = game::sounds::clip(e, name);
        ASSERT_FALSE(clip.empty()) << name;
        int top = 0;
        for (std::int16_t s : clip.samples()) top = std::max(top, std::abs(int(s)));
        EXPECT_LT(top, 31000) << name << " clips or nearly does";
        EXPECT_GT(top, 3000) << name << " is nearly silent";
        EXPECT_LT(clip.length(), 30) << name;
    }
    for (const auto& file : std::filesystem::directory_iterator(game::sounds::folder()))
        bytes += file.file_size();
    EXPECT_LT(bytes, 3u << 20) << "the sound files should stay small";
    EXPECT_EQ(sound_errors(), 0u);
    // The engine's loop is exactly one second, so it repeats without a seam.
    EXPECT_EQ(game::sounds::clip(e, game::sounds::engine_loop).frames(),
              game::sounds::clip(e, game::sounds::engine_loop).sample_rate());
}

// Loudness (RMS, of full scale) of each 50 ms of a mono clip.
std::vector<double> loudness(const engine::AudioClip& clip) {
    std::vector<double> w;
    const auto window = std::size_t(clip.sample_rate() / 20);
    std::span<const std::int16_t> s = clip.samples();
    for (std::size_t at = 0; at + window <= s.size(); at += window) {
        double sum = 0;
        for (std::size_t i = at; i < at + window; ++i) sum += double(s[i]) * s[i];
        w.push_back(std::sqrt(sum / double(window)) / 32768);
    }
    return w;
}

// The door's sounds follow its leaf: heard all through the slide, the opening loudest as the
// valve lets go, the closing loudest where the leaves meet at the slide's end.
TEST(SoundBank, TheDoorSoundsFollowTheLeafsSlide) {
    engine::Engine e;
    const auto slide_end = std::size_t(std::lround(game::look::kDoorSwing * 20));
    for (std::string_view name : {game::sounds::door_open, game::sounds::door_close}) {
        SCOPED_TRACE(name);
        engine::AudioClip clip = game::sounds::clip(e, name);
        ASSERT_EQ(clip.channels(), 1);
        std::vector<double> w = loudness(clip);
        ASSERT_GT(w.size(), slide_end);
        for (std::size_t i = 0; i < slide_end; ++i)
            EXPECT_GT(w[i], 0.015) << "at " << i * 50 << " ms";
        auto loudest = std::size_t(std::max_element(w.begin(), w.end()) - w.begin());
        if (name == game::sounds::door_close)
            EXPECT_NEAR(double(loudest), double(slide_end), 1) << "the thump";
        else
            EXPECT_LT(loudest, 3u) << "the valve";
    }
}

// A held horn loops its clip: it never fades (no stretch of it below half its mean loudness, as
// a blast's release would be), and across the seam no sample steps further than the clip's own
// steepest step elsewhere.
TEST(SoundBank, TheHornsLoopWithoutASeam) {
    engine::Engine e;
    for (std::string_view name : {game::sounds::horn, game::sounds::horn_low}) {
        engine::AudioClip clip = game::sounds::clip(e, name);
        std::span<const std::int16_t> s = clip.samples();
        ASSERT_GT(s.size(), 2u) << name;
        int steepest = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            steepest = std::max(steepest, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), steepest) << name;
        std::vector<double> w = loudness(clip);
        double mean = std::accumulate(w.begin(), w.end(), 0.0) / double(w.size());
        for (std::size_t i = 0; i < w.size(); ++i)
            EXPECT_GT(w[i], 0.5 * mean) << name << " at " << i * 50 << " ms";
    }
}

class CitySounds : public ::testing::Test {
protected:
    // The chosen level and the controller's instance are static and outlive an engine, so statics
    // are reset on both sides of each test.
    CitySounds() {
        engine::reset_statics();
        engine::Log::instance().clear();
    }
    ~CitySounds() override { engine::reset_statics(); }

    // The level number goes in before the load, because the scene is built for it. Three frames
    // then run, so callers find clips assigned and sounds started without further calls. The
    // returned controller belongs to the scene in e, so a reference kept from an earlier load must
    // not be used after the next one.
    Mode1Gameplay& load(int level_no) {
        game::PlaySelection::LevelNO = level_no;
        e = std::make_unique<engine::Engine>();
        game::register_city_scene(e->scenes());
        EXPECT_TRUE(e->load_scene(game::scenes::Gameplay));
        e->run_frames(3);
        return *Mode1Gameplay::instance.get().get();
    }
    // Takes the first object of this name that carries an AudioSource; a namesake without one
    // leaves found null and the search goes on. The result is null when nothing matches.
    engine::AudioSource* find_source(std::string_view name) {
        engine::AudioSource* found = nullptr;
        e->for_each_object([&](engine::GameObject& o) {
            if (!found && o.name() == name) found = o.get_component<engine::AudioSource>();
        });
        return found;
    }

    std::unique_ptr<engine::Engine> e;
};

TEST_F(CitySounds, EverySourceHasItsClip) {
    Mode1Gameplay& g = load(2);
    int sources = 0;
    for (engine::AudioSource* s :
         {g.Music.get(), g.Sound.get(), g.Checkpoint_Sound.get(), g.Horn_sound.get(),
          g.Wiper_sound.get(), g.Enginestart_Sound.get(), g.seatbeltwarning_Sound.get(),
          g.lvl1_Startsound.get(), g.Pickpocketer.get(), g.Enjoy_journey.get(),
          g.departuretime.get(), g.Fasten_Seatbelt.get(), g.Beep_Sound.get(), g.Aware_Sound.get(),
          g.Bus_DoorSound.get(), g.UI_BGSound.get()}) {
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->clip.empty()) << s->game_object().name();
        ++sources;
    }
    EXPECT_EQ(sources, 16);
    EXPECT_EQ(g.Fasten_Seatbelt->clip.name(), game::sounds::voice_fasten_seatbelt);
    EXPECT_TRUE(g.Wiper_sound->loop);
    for (const auto& bus : g.Bus_Player) {
        auto* engine_sound = bus->transform().find("Engine_Sound");
        ASSERT_TRUE(engine_sound) << bus->name();
        auto* sound = engine_sound->game_object().get_component<kit::EngineSound>();
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->source->clip.name(), game::sounds::engine_loop);
        EXPECT_EQ(sound->vehicle.get(), bus->get_component<kit::VehicleController>());
    }
    EXPECT_EQ(sound_errors(), 0u);
}

// In a boarding the door sounds its opening as it opens and its closing as it closes (the
// sixth level boards at its start).
TEST_F(CitySounds, TheDoorSoundsItsOpeningAndItsClosing) {
    Mode1Gameplay& g = load(4);
    engine::Animator& door = *g.of_bus(g.Bus_Door).get_component<engine::Animator>();
    std::vector<std::string> heard;  // the door's clip each time the door's state changes
    bool open = door.get_bool("open"), close = door.get_bool("close");
    for (int i = 0; i < 60 * 40 && heard.size() < 2; ++i) {
        e->frame();
        if (door.get_bool("open") != open || door.get_bool("close") != close) {
            open = door.get_bool("open");
            close = door.get_bool("close");
            EXPECT_TRUE(g.Bus_DoorSound->is_playing()) << "frame " << i;
            heard.push_back((open ? "open: " : "close: ") + g.Bus_DoorSound->clip.name());
        }
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"open: door_open", "close: door_close"}));
    EXPECT_EQ(sound_errors(), 0u);
}

// Each indicator and the hazards tick while they are on, their lamps flashing with the ticks.
TEST_F(CitySounds, TheIndicatorsTickWhileOn) {
    Mode1Gameplay& g = load(2);
    using Command = void (Mode1Gameplay::*)();
    const std::tuple<Command, Command, std::vector<engine::Ref<engine::GameObject>>*> kSwitches[] =
        {
            {&Mode1Gameplay::LeftIndicatorON, &Mode1Gameplay::LeftIndicatorOFF, &g.LeftIndicator},
            {&Mode1Gameplay::RightIndicatorON, &Mode1Gameplay::RightIndicatorOFF,
             &g.RightIndicator},
            {&Mode1Gameplay::IndicatorOn, &Mode1Gameplay::IndicatorOff, &g.Indicator},
        };
    for (const auto& [on, off, groups] : kSwitches) {
        engine::GameObject& lamps = g.of_bus(*groups);
        SCOPED_TRACE(lamps.name());
        auto* relay = lamps.get_component<engine::AudioSource>();
        ASSERT_TRUE(relay);
        EXPECT_EQ(relay->clip.name(), game::sounds::hazard);
        (g.*on)();
        int dark = 0;
        for (int i = 0; i < 60; ++i) {
            e->frame();
            EXPECT_TRUE(relay->is_playing());
            dark += !lamps.transform().children().front()->game_object().active_self();
        }
        EXPECT_GT(dark, 15) << "the lamps flash";
        EXPECT_LT(dark, 45);
        (g.*off)();
        EXPECT_FALSE(relay->is_playing());
    }
}

// The radio and the music switches drive one source, so two songs never sound at once.
TEST_F(CitySounds, TheRadioAndTheMusicSwitchesShareOneSource) {
    Mode1Gameplay& g = load(2);
    game::MusicPlayer* radio = game::MusicPlayer::instance.get().get();
    game::RandomMusic* shuffle = game::RandomMusic::Instance.get().get();
    ASSERT_TRUE(radio && shuffle);
    EXPECT_EQ(radio->audioSource.get(), g.Music.get());
    EXPECT_EQ(shuffle->audioSource.get(), g.Music.get());
    EXPECT_TRUE(g.Music->is_playing()) << "the radio starts with the level";
    // Counts sources by the clip they hold, not by object name, so a second player with a music
    // source of its own would raise the count to 2.
    int music_sources = 0;
    e->for_each_object([&](engine::GameObject& o) {
        auto* s = o.get_component<engine::AudioSource>();
        music_sources += s && s->clip.name().starts_with("music_");
    });
    EXPECT_EQ(music_sources, 1);
    shuffle->PlayRandomMusic();
    radio->Next();
    EXPECT_TRUE(g.Music->is_playing());
}

TEST_F(CitySounds, TheOffRoadSourcesAndBusesHaveTheirClipsToo) {
    game::PlaySelection::LevelNO = 0;
    e = std::make_unique<engine::Engine>();
    game::register_offroad_scene(e->scenes());
    ASSERT_TRUE(e->load_scene(game::scenes::OffRoad));
    e->run_frames(3);
    auto* g = e->find_object_of_type<game::Gameplay>();
    ASSERT_TRUE(g);
    for (engine::AudioSource* s :
         {g->bus_door.get(), g->Hazard_Sound.get(), g->Drive_Safe.get(), g->checkpoint_sound.get(),
          g->Wiper_sound.get(), g->seatbelt_alert.get(), g->Butten_Sound.get(), g->horn_sound.get(),
          g->horn_sound1.get()}) {
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->clip.empty()) << s->game_object().name();
    }
    EXPECT_EQ(g->Drive_Safe->clip.name(), game::sounds::voice_drive_safe);
    ASSERT_FALSE(g->bus.empty());
    for (const auto& bus : g->bus) {
        auto* engine_sound = bus->transform().find("Engine_Sound");
        ASSERT_TRUE(engine_sound) << bus->name();
        EXPECT_TRUE(engine_sound->game_object().get_component<kit::EngineSound>()->vehicle);
    }
    EXPECT_EQ(sound_errors(), 0u);
}

TEST_F(CitySounds, RainSoundsOnlyInTheRainLevel) {
    // The rain source exists in the clear level too, so finding it proves nothing by itself; the
    // levels differ in whether it plays.
    load(0);
    ASSERT_TRUE(find_source("Rain_Sound"));
    EXPECT_FALSE(find_source("Rain_Sound")->is_playing());
    load(1);
    ASSERT_TRUE(find_source("Rain_Sound"));
    EXPECT_TRUE(find_source("Rain_Sound")->is_playing());
    EXPECT_TRUE(find_source("Thunder_Sound")->is_playing());
}

}  // namespace
