// The profile editor of the menu scene: the player types a name and picks one of six avatars, a
// country flag (or none) and a gender. The choices are stored as strings ("name", "pic",
// "flagname") and ticks ("male", "fmale"); the chosen avatar and flag show on the main menu, the
// name in the menu and in the editor. The save button shows once all four choices were made in
// this visit, or at once when a stored profile is opened for editing.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace game {

class Mainmenu;

class PlayerData : public engine::Behaviour {
public:
    using Object = engine::Ref<engine::GameObject>;
    using Text = engine::Ref<engine::ui::Text>;

    engine::Ref<Mainmenu> Mian;
    std::string nameofplayer, savename;
    Object savebutn, img_btn, Name_indicate;
    Object Mtick, ftick;
    Text inputtext, loadname, editloadname;
    std::vector<Object> profileimg;   // 7 avatar pictures of the editor; 6 is never shown
    std::vector<Object> profileflag;  // 10 flag pictures of the editor
    std::vector<Object> flagname;     // 11 country labels; 9 is never shown, 10 is "None"
    bool country = false, image = false, gender = false, Name = false, profile_anim = false,
         age = false;
    engine::Ref<engine::Animator> Profile_Panel, Flag_Panel, Characters_Panel;

    void start() override;
    void update() override;

    void setfalgname(const std::string& value);
    void setprofilepic(const std::string& picname);
    void countryselect();
    void imageselect();
    void genderselect();
    void setName();
    void Age();
    void MaleTick();
    void FemaeTick();
    void Flag_Button();
    void Character_Button();
    void edit();
    void SetProfile();
    // The first run saved its profile: a name it could take, an avatar and a flag by their
    // index in the lists (an index outside them leaves that choice as stored). The main menu's
    // card shows them, and the editor opens on them.
    void take_profile(const std::string& name, int avatar, int flag);

private:
    void refresh_menu_avatar();
    void refresh_menu_flag();
    void open_panel(engine::Animator& panel);
};

}  // namespace game
