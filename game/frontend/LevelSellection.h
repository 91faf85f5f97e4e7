// The level-selection scene "LevelSellection": the mode panel, the city level panel (ten pages,
// the level buttons opening as the store records completed levels), the off-road level panel,
// the control-type choice, the cash display and five cross-promotion links. A level button sets
// the play selection's level (`LevelNO`) and, after a loading panel, loads the level scene.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/core/statics.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

// The store pages of the five cross-promoted games (settings of the content), in the order of
// the commands ModeAD1, AD1, AD2, AeroplanAD, Add.
using PromotionLinks = std::array<std::string, 5>;

class swipe;

class LevelSellection : public engine::Behaviour {
public:
    using Object = engine::Ref<engine::GameObject>;

    static inline engine::Static<engine::Ref<LevelSellection>> instance{nullptr};
    static inline engine::Static<bool> panel{false};

    std::vector<Object> Levelbtn;  // element n opens when "levels" + n is 1; child 0 is its lock
    std::vector<Object> Images;
    Object nextbtn, nextbtn1;
    Object modepannel, loading_p, Loading_p2, level_pannel;
    Object Ticket_Panel, Control_Panel;
    engine::Ref<engine::AudioSource> Butten_sound, drop_sound;
    engine::Ref<engine::ui::Text> TotalCoins, TotalCoins1;
    Object Advertisement_LoadingPanel;
    PromotionLinks promotions;
    // The city panel's Continue: it starts the level its page shows, pressable only while that
    // level is open.
    engine::Ref<engine::ui::Button> Continue;
    engine::Ref<swipe> pages;

    void start() override;
    void update() override;

    void SelectLevel(int Level);
    void SelectLevelOffRoad(int Level);
    void OffRoadNext();
    void Control_Next();
    void openworld();
    void Mode2();
    void backtomode();
    void Back();
    void Touch();
    void Steering();
    void BtnClick();
    void ModeAD1();
    void AD1();
    void AD2();
    void AeroplanAD();
    void Add();
    // Continue: the shown level becomes the play selection and its ticket sale opens.
    void ContinueShown();
    // Level 1 is always open; level n + 2 opens once level n + 1 ("levels" + n) is completed.
    bool city_level_open(int level) const;

    engine::Sequence levelloading();
    engine::Sequence OffRoadlevelloading();
    engine::Sequence ModeLoading();

private:
    void open_promotion(std::size_t which);
};

}  // namespace game
