// The main menu of the menu scene "Garage": the hub of the front end. When the scene starts it
// picks the graphics quality from the device's memory, shows the cash and restores the saved
// music and sound volumes; its buttons open the garage, settings, exit dialog, daily reward and
// profile panels, switch the control type and open the store, developer, cross-promotion and
// privacy-policy pages. `Instance` is the live menu, so the garage, profile and reward panels can
// switch its panels.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/core/statics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace game {

// The pages the menu opens in the system browser (settings of the content).
struct MenuLinks {
    std::string store_page, developer_page, cross_promotion, privacy_policy;
};

class Mainmenu : public engine::Behaviour {
public:
    using Object = engine::Ref<engine::GameObject>;

    static inline engine::Static<engine::Ref<Mainmenu>> Instance{nullptr};

    Object Exitp, settingp;
    engine::Ref<engine::ui::Canvas> Canvas;
    Object Reward_Panel, UI_Camera;
    Object Garage_panel, Privacy_Panel, Flag_Panel, Avatar_Panel;
    engine::Ref<engine::AudioSource> Music, Sound, Btn_sound;
    std::vector<Object> profileflag1, profileimg1;
    Object Loadingp, Loadingp2;
    Object mainP;
    engine::Ref<engine::ui::Slider> musicSlider, soundSlider;  // either may be absent
    std::string MusicPrefKey = "MusicVolume";
    std::string SoundPrefKey = "SoundVolume";
    engine::Ref<engine::ui::Text> TotalCoins;
    MenuLinks links;

    void awake() override;
    void start() override;

    void Play();
    void Exit();
    void Yes();
    void No();
    void Settings();
    void save();
    void SetMusicVolume(float value);
    void SetSoundVolume(float value);
    void Music_ON();
    void Music_OFF();
    void Sound_ON();
    void Sound_OFF();
    void Touch();
    void Steering();
    void Buttenlcick();
    void Rateus();
    void More();
    void Add();
    void Privacy();
    void Mainmenu_Privacy();
    void AcceptPolicy();
    void SelectFlag();
    void SelectCharacter();
    void DailyReward();
    void Cross();

    // The panel switch after a flag was chosen: loading panel, interstitial, main panel.
    engine::Sequence PanelSwitch();

    // The graphics quality level for m megabytes of memory; -1 keeps the project's default.
    static int quality_for_memory(int megabytes);

private:
    void restore_volumes();
    void open_page(const std::string& address);
};

}  // namespace game
