/*
 * Keeps the player's name, avatar, flag and gender in the store and draws the menu's card and the
 * editor from there. A choice writes its value first and then calls a refresh method, which reads
 * the store back, so the pictures follow what was really saved. update copies the stored name into
 * the texts each frame and reveals the save button. SetProfile hands the finished profile to
 * Profile_Manager, and take_profile receives one from it; neither receiving side reports back, so
 * the two cannot call each other in a loop.
 */
#include "game/frontend/PlayerData.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/canvas.h"
#include "game/core/saved_keys.h"
#include "game/frontend/Mainmenu.h"
#include "game/frontend/Profile_Manager.h"
#include "game/frontend/profile_tables.h"

namespace game {

namespace {

// Shows entry `shown` of the list and hides the others.
void show_only(const std::vector<engine::Ref<engine::GameObject>>& list, int shown) {
    // An index outside the list matches no entry and hides them all. The list's entries themselves
    // are not tested and must be set.
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->set_active(int(i) == shown);
}

}  // namespace

void PlayerData::start() {
    // True means that the profile panel's animator has not been started yet; open_panel clears it
    // on first use.
    profile_anim = true;
    refresh_menu_avatar();
    refresh_menu_flag();
}

void PlayerData::update() {
    // The button is switched on here but not off again. Age sets its own flag, which is not among
    // the four conditions.
    if (country && image && Name && gender) savebutn->set_active(true);
    // Read again each frame, so a name saved by either editor appears without a notification. It
    // also means that text written into these two labels elsewhere lasts one frame at most.
    nameofplayer = engine().store().get_string(keys::name, keys::DefaultPlayerName);
    loadname->text = nameofplayer;
    editloadname->text = nameofplayer;
}

// An empty value, or one outside the lists, changes nothing.
void PlayerData::refresh_menu_avatar() {
    if (auto k = profile::avatar_index(engine().store().get_string(keys::pic)))
        show_only(Mian->profileimg1, *k);
}

void PlayerData::refresh_menu_flag() {
    if (const profile::Country* c = profile::country(engine().store().get_string(keys::flagname)))
        show_only(Mian->profileflag1, c->flag);
}

// Sets the same flag as countryselect, which marks the choice as made without storing a value.
// setprofilepic and imageselect are paired in the same way.
void PlayerData::setfalgname(const std::string& value) {
    country = true;
    engine().store().set_string(keys::flagname, value);
    refresh_menu_flag();
}

void PlayerData::setprofilepic(const std::string& picname) {
    image = true;
    engine().store().set_string(keys::pic, picname);
    refresh_menu_avatar();
}

void PlayerData::countryselect() {
    country = true;
}
void PlayerData::imageselect() {
    image = true;
}
void PlayerData::genderselect() {
    gender = true;
}
void PlayerData::setName() {
    Name = true;
}
void PlayerData::Age() {
    age = true;
}

// Choosing male also clears the female choice, so the gender can be switched back.
void PlayerData::MaleTick() {
    engine().store().set_int(keys::male, 0);
    engine().store().set_int(keys::fmale, 0);
}

// Leaves the male key untouched. The female key alone decides which tick edit shows, 1 for female
// and 0 for male.
void PlayerData::FemaeTick() {
    engine().store().set_int(keys::fmale, 1);
}

// The profile panel's animator is enabled with the first of the two sub-panels and stays as it is
// for later ones; the requested panel is enabled each time.
void PlayerData::open_panel(engine::Animator& panel) {
    if (profile_anim) {
        Profile_Panel->set_enabled(true);
        profile_anim = false;
    }
    panel.set_enabled(true);
}

void PlayerData::Flag_Button() {
    open_panel(*Flag_Panel);
}

void PlayerData::Character_Button() {
    open_panel(*Characters_Panel);
}

void PlayerData::edit() {
    // Shown without waiting for the four choices, since a stored profile is being edited.
    savebutn->set_active(true);
    engine().store().set_int(keys::Tavrin, 1);
    if (engine().store().get_int(keys::male) == 0) {
        Mtick->set_active(true);
        ftick->set_active(false);
    }
    // Must come after the male test. With male 0 and female 1 the first block ticks male, and this
    // one then swaps the ticks; in the other order female could not stay ticked.
    if (engine().store().get_int(keys::fmale) == 1) {
        ftick->set_active(true);
        Mtick->set_active(false);
    }
    if (auto k = profile::avatar_index(engine().store().get_string(keys::pic))) {
        show_only(profileimg, *k);
        img_btn->set_active(true);
        // The button's first child is hidden once a known avatar is stored, so the button needs at
        // least one child.
        img_btn->transform().child(0).game_object().set_active(false);
    }
    // A country carries two indices, because the picture list and the label list differ in length
    // and cannot share one.
    if (const profile::Country* c = profile::country(engine().store().get_string(keys::flagname))) {
        show_only(profileflag, c->flag);
        show_only(flagname, c->label);
    }
}

void PlayerData::SetProfile() {
    engine().store().set_int(keys::Oncee, 1);
    Mian->Canvas->render_mode = engine::ui::RenderMode::overlay;
    Mian->mainP->set_active(true);
    Mian->Canvas->screen_match = engine::ui::ScreenMatch::expand;
    // A typed name wins. With an empty field the label's text is stored, which update keeps equal
    // to the current name or the default, so saving without typing does not blank the name.
    if (!inputtext->text.empty()) {
        savename = inputtext->text;
        engine().store().set_string(keys::name, savename);
    } else {
        engine().store().set_string(keys::name, editloadname->text);
    }
    // The garage's driver card shows the same player.
    if (Profile_Manager* manager = engine().find_object_of_type<Profile_Manager>(true)) {
        // Values are read back from the store, so this has to follow the writing of the name. An
        // avatar or flag that the tables do not know is passed as absent, and the manager then
        // keeps its own index.
        engine::Store& store = engine().store();
        const profile::Country* c = profile::country(store.get_string(keys::flagname));
        manager->take_profile(store.get_string(keys::name),
                              profile::avatar_index(store.get_string(keys::pic)),
                              c ? std::optional<int>(c->flag) : std::nullopt);
    }
}

// The three values are judged separately: a refused name does not stop a valid avatar or flag from
// being stored. An empty refusal text means the name is accepted.
void PlayerData::take_profile(const std::string& name, int avatar, int flag) {
    engine::Store& store = engine().store();
    if (profile::name_refusal(name, false).empty()) store.set_string(keys::name, name);
    // The sign is tested before the conversion to size_t, where -1 would become a huge number.
    if (avatar >= 0 && std::size_t(avatar) < profile::kAvatars.size())
        store.set_string(keys::pic, std::string(profile::kAvatars[std::size_t(avatar)]));
    if (flag >= 0 && std::size_t(flag) < profile::kCountries.size())
        store.set_string(keys::flagname, std::string(profile::kCountries[std::size_t(flag)].value));
    // The refreshes read the store, so they come after the writes.
    refresh_menu_avatar();
    refresh_menu_flag();
}

REGISTER_CLASS(PlayerData, "PlayerData") {
    using P = PlayerData;
    b.field("Mian", &P::Mian).field("nameofplayer", &P::nameofplayer);
    b.field("savename", &P::savename).field("savebutn", &P::savebutn);
    b.field("img_btn", &P::img_btn).field("Name_indicate", &P::Name_indicate);
    b.field("Mtick", &P::Mtick).field("ftick", &P::ftick).field("inputtext", &P::inputtext);
    b.field("loadname", &P::loadname).field("editloadname", &P::editloadname);
    b.field("profileimg", &P::profileimg).field("profileflag", &P::profileflag);
    b.field("flagname", &P::flagname);
    b.field("country", &P::country).field("image", &P::image).field("gender", &P::gender);
    b.field("Name", &P::Name).field("profile_anim", &P::profile_anim).field("age", &P::age);
    b.field("Profile_Panel", &P::Profile_Panel).field("Flag_Panel", &P::Flag_Panel);
    b.field("Characters_Panel", &P::Characters_Panel);
    b.command("setfalgname", &P::setfalgname).command("setprofilepic", &P::setprofilepic);
    b.command("countryselect", &P::countryselect).command("imageselect", &P::imageselect);
    b.command("genderselect", &P::genderselect).command("setName", &P::setName);
    b.command("Age", &P::Age).command("MaleTick", &P::MaleTick).command("FemaeTick", &P::FemaeTick);
    b.command("Flag_Button", &P::Flag_Button).command("Character_Button", &P::Character_Button);
    b.command("edit", &P::edit).command("SetProfile", &P::SetProfile);
}

}  // namespace game
