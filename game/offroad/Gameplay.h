// The off-road level controller, one per off-road scene ("OffRoad" and "Gameplay2"). At scene
// start it activates level LevelNO and bus _index, puts the bus on the level's start pose, sets
// the level's sky, fog, ambient light and sun, shows the level's instruction panel, dresses the
// buses in the livery of the player's flag and, in the first level, plays the camera intro. Every
// button of the off-road screens is one of its commands. It also holds the sounds, hazard lamps,
// walking paths and panels the bus behaviour (Player) uses at the stops. Split by concern:
// Gameplay.cpp (creation, level start, the timed sequences), Gameplay_commands.cpp (buttons).
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "kit/path/path.h"

namespace game {

class Gameplay : public engine::Behaviour {
public:
    template <class T>
    using Ref = engine::Ref<T>;
    using Object = Ref<engine::GameObject>;
    using Objects = std::vector<Object>;
    using Paths = std::vector<Ref<kit::Path>>;
    using Materials = std::vector<Ref<engine::Material>>;
    using Textures = std::vector<std::string>;  // texture names, entry k for Bus[k]

    // Per bus, indexed with _index.
    Objects bus;
    Objects Headlights;
    Objects viper;      // its animator runs the wiper while enabled
    Objects Ind_Light;  // hazard lamps
    Paths Path;         // boarding: from a stop into the bus
    Paths Path1;        // alighting: from the bus to the drop-off point
    Paths Path2;        // boarding at the two stops of LevelNO 1
    Materials Bus;      // the body materials that carry the livery

    // Per level, indexed with LevelNO.
    Objects levels;
    Objects start_pos;
    Materials skybox;
    Objects Instruct_pannel;
    Objects camL2, sceneL2;  // the alternative level-2 intro

    // Liveries.
    Textures pak_texture, India_texture, Brazil_texture, Colombia_texture, Indonasia_texture,
        Mexico_texture, Philpine_texture, Turkey_texture, USA_texture, Default_texture;

    // Single objects.
    Object rcccam, Mobile_drag, Level_char, cam_L1, cam2_L1, blackpannel, Pausep, Loadingp,
        Loadingp2, toll_pannel, Traffic;
    Ref<engine::Material> light_strip, light_strip1;
    Ref<engine::Light> lit;

    // Audio.
    Ref<engine::AudioSource> bus_door, Hazard_Sound, Drive_Safe, checkpoint_sound, Wiper_sound,
        seatbelt_alert, Butten_Sound, horn_sound, horn_sound1;

    // Memory threshold and the device's memory, in MB.
    int Ramsize = 2048;
    float deviceRam = 0;

    // The store pages of the two cross-promoted games (settings).
    std::string complete_ad1_url, complete_ad2_url;
    // The world's ground reaches this far from the origin each way (0: no bound). A bus beyond
    // it, or fallen through it, is put back on the road at the level's start.
    float ground_half_size = 0;

    void awake() override;
    void start() override;
    void fixed_update() override;
    // Within the ground's edge and above its lowest point.
    bool on_ground(engine::Vec3 position) const;

    // Timed sequences.
    engine::Sequence Emission();
    engine::Sequence camlevel1();
    engine::Sequence Main();
    engine::Sequence startL2();
    engine::Sequence gomainmuenu();

    // Buttons.
    void pause();
    void resume();
    void home();
    void Restart();
    void Nextlevel();
    void Touch();
    void Steering();
    void enginestart();
    void seatbelt();
    void ButtenSound();
    void horn();
    void horn1();
    void HeadlightON();
    void HeadlightOFF();
    void VipersON();
    void VipersOFF();
    void OK();
    void X1();
    void X2();
    void completeAD1();
    void completeAD2();

    // The selected bus; a missing entry throws MissingReference.
    engine::GameObject& selected_bus() const;
    // Per-bus entry _index, and entry i, of an array; a missing entry throws MissingReference.
    template <class T>
    T& of_bus(const std::vector<Ref<T>>& per_bus) const {
        return *at(per_bus, bus_index());
    }
    template <class T>
    static const Ref<T>& at(const std::vector<Ref<T>>& array, int i) {
        if (i < 0 || std::size_t(i) >= array.size() || !array[std::size_t(i)])
            throw engine::MissingReference("missing reference: no entry " + std::to_string(i));
        return array[std::size_t(i)];
    }
    static int bus_index();
    static int level_no();

private:
    void intro_choice();
    void level_row(int level_no);
    void livery();
    void set_top_speeds(const int (&speeds)[4]);
    void set_master_volume(float volume);
    void set_kinematic(bool kinematic);
    // What the driving keys' commands do off-road (driving_keys.h).
    void register_commands();
    // A panel is over the whole level: the completion, a loading or black screen.
    bool covered() const;
    // The bus is being driven: its controls are up, nothing paused or covers the level.
    bool driving() const;
};

}  // namespace game
