// The garage, a panel of the menu scene: one bus shown at a time, browsed left and right, owned
// or locked ("Vehicle" + n), bought with cash or unlocked through a rewarded advertisement, three
// stat bars that ease as the player browses, and the select command that leaves for the level
// selection with the shown bus as the play selection's bus (`_index`).
#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class Mainmenu;

class VehicleSelection : public engine::Behaviour {
public:
    using Object = engine::Ref<engine::GameObject>;
    using Text = engine::Ref<engine::ui::Text>;

    engine::Ref<Mainmenu> Main;
    std::vector<Object> Panel;  // 0: not enough cash, 1: bought
    std::vector<Object> Vehicle;
    std::vector<int> VehiclePrice;
    Object lockImage, buyButton, selectButton, BtnRight, BtnLeft, SelectImage, WatchADBtn;
    Text totalCoins, price;
    engine::Ref<engine::AudioSource> Engine_sound;
    float endvalue = 0, desireDuration = 0;
    float desireDuration1 = 0, desireDuration2 = 0, desireDuration3 = 0, desireDuration4 = 0,
          desireDuration5 = 0, desireDuration6 = 0;
    float elapsedTime = 0, elapsedTime1 = 0, elapsedTime2 = 0, elapsedTime3 = 0, elapsedTime4 = 0,
          elapsedTime5 = 0, elapsedTime6 = 0;
    engine::Ref<engine::ui::Image> Fillimage, Fillimage1, Fillimage2;
    bool left = false, right = false;
    Text Persentage, Persentage1, Persentage2;
    std::vector<Object> Bus_Name;

    void start() override;
    void update() override;

    void Left();
    void Right();
    void Buy();
    void Unlock_Vehicles();
    void Ok();
    void Select();
    void Back();
    void SetVehicle();
    void BusNamesShow();
    void DisableAllVehicles();

    engine::Sequence LoadLevelSelection();

private:
    bool owned() const;
    void clear_elapsed_times();
    void run_stat_bars(bool to_the_right);
};

}  // namespace game
