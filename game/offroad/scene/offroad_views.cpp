// The views and sounds of the off-road scene: the chase rig (the controller's rcccam and every
// bus's Rcc_Cam), the two level-1 intro cameras with the figures they film, the two cameras and
// set-pieces of the alternative level-2 intro, the controller's nine sound sources with their
// clips from the sound catalogue, and each bus's engine sound.
#include <array>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "game/common/figure_look.h"
#include "game/common/sound_bank.h"
#include "game/offroad/scene/offroad_build.h"
#include "kit/vehicle/chase_camera.h"

namespace game::offroad {

namespace {

constexpr float kIntroDepth = 1;  // over the chase camera, under the boarding cameras

struct Pose {
    Vec3 position;
    Quat rotation;
};

Pose start_of(const Build& b, int level_no) {
    const engine::Transform& t = b.g.start_pos.at(std::size_t(level_no))->transform();
    return {t.position(), t.rotation()};
}

Vec3 beside(const Pose& p, Vec3 local) {
    return p.position + p.rotation * local;
}

GameObject& camera(Build& b, std::string name, const Pose& start, Vec3 at, Vec3 look, bool active) {
    GameObject& o =
        make(b.e, std::move(name), nullptr, beside(start, at), start.rotation * Quat::euler(look));
    o.add_component<engine::Camera>().depth = kIntroDepth;
    o.set_active(active);
    return o;
}

// A few figures by the roadside, waving the bus off.
GameObject& figures(Build& b, std::string name, const Pose& start, Vec3 at, int count) {
    GameObject& group = make(b.e, std::move(name), nullptr, beside(start, at), start.rotation);
    for (int k = 0; k < count; ++k) {
        GameObject& o =
            make(b.e, "Figure", &group, {0, 0, 1.2f * float(k)}, Quat::euler(0, -90, 0));
        look::dress_figure(o, k, b.palette.figure);
    }
    group.set_active(false);
    return group;
}

void rig(Build& b) {
    GameObject& rig = kit::build_chase_rig(b.e, "rcccam");
    rig.transform().child(0).child(0).game_object().add_component<engine::Camera>().depth = 0;
    b.g.rcccam = &rig;
    b.player().Rcc_Cam = &rig;
}

void intros(Build& b) {
    Pose first = start_of(b, 0);
    // The first camera films the bus from ahead; after the cut the second from its side.
    b.g.cam_L1 = &camera(b, "cam_L1", first, {-6, 3, 22}, {8, 160, 0}, b.level_no == 0);
    b.g.cam2_L1 = &camera(b, "cam2_L1", first, {14, 2.5f, 4}, {5, -100, 0}, false);
    b.g.Level_char = &figures(b, "Level_char", first, {7, 0, 2}, 3);

    Pose second = start_of(b, 1);
    b.g.camL2 = {&camera(b, indexed("camL2", 0), second, {-10, 8, 30}, {12, 160, 0}, false),
                 &camera(b, indexed("camL2", 1), second, {12, 3, -8}, {5, -40, 0}, false)};
    b.g.sceneL2 = {&figures(b, indexed("sceneL2", 0), second, {7, 0, 6}, 4),
                   &figures(b, indexed("sceneL2", 1), second, {-7, 0, 10}, 2)};
}

}  // namespace

void build_views(Build& b) {
    rig(b);
    intros(b);
}

void build_audio(Build& b) {
    using Source = engine::Ref<engine::AudioSource> Gameplay::*;
    struct Sound {
        const char* name;
        Source field;
        std::string_view clip;  // in the sound catalogue
        bool loop;
    };
    const std::array<Sound, 9> kSounds = {{
        {"bus_door", &Gameplay::bus_door, sounds::door, false},
        {"Hazard_Sound", &Gameplay::Hazard_Sound, sounds::hazard, true},
        {"Drive_Safe", &Gameplay::Drive_Safe, sounds::voice_drive_safe, false},
        {"checkpoint_sound", &Gameplay::checkpoint_sound, sounds::checkpoint, false},
        {"Wiper_sound", &Gameplay::Wiper_sound, sounds::wipers, true},
        {"seatbelt_alert", &Gameplay::seatbelt_alert, sounds::seatbelt_warning, true},
        {"Butten_Sound", &Gameplay::Butten_Sound, sounds::button_click, false},
        {"horn_sound", &Gameplay::horn_sound, sounds::horn, false},
        {"horn_sound1", &Gameplay::horn_sound1, sounds::horn_low, false},
    }};
    GameObject& root = make(b.e, "Audio");
    for (const Sound& s : kSounds) {
        auto& source = make(b.e, s.name, &root).add_component<engine::AudioSource>();
        source.clip = sounds::clip(b.e, s.clip);
        source.loop = s.loop;
        b.g.*s.field = &source;
    }
    // The level's music: a radio track on a loop from the start, in the mixer's music group.
    auto& music = sounds::as_music(make(b.e, "Music", &root).add_component<engine::AudioSource>());
    music.clip = sounds::clip(b.e, sounds::music_radio_2);
    music.loop = true;
    music.play_on_awake = true;
    // Each bus's engine: a loop whose volume and pitch follow the bus.
    for (const auto& bus : b.g.bus) sounds::add_engine_sound(b.e, *bus);
}

}  // namespace game::offroad
