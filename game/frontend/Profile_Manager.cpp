/*
 * Chooses the first panel of the menu scene and keeps a profile as a name and two list indices.
 * Selections change the members, highlights and display at once, but reach the store through
 * SavePlayerInfo. Saving also passes the profile to PlayerData, while take_profile brings one in
 * the other direction by writing the store and loading from it. LoadPlayerInfo is therefore the
 * single path from stored values to the screen.
 */
#include "game/frontend/Profile_Manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "game/core/ad_facade.h"
#include "game/core/saved_keys.h"
#include "game/frontend/Mainmenu.h"
#include "game/frontend/PlayerData.h"
#include "game/frontend/profile_tables.h"

namespace game {

namespace {

// The picture of entry `index`, or nullptr for an index outside the list or an entry without
// one: a stored index the list does not have skips its picture and the load goes on.
const engine::ui::Image* picture(const std::vector<Profile_Manager::Object>& list, int index) {
    // The negative test comes first because the conversion to size_t would turn -1 into a very
    // large index. The last test covers an entry whose reference is empty.
    if (index < 0 || std::size_t(index) >= list.size() || !list[std::size_t(index)]) return nullptr;
    return list[std::size_t(index)]->get_component<engine::ui::Image>();
}

}  // namespace

void Profile_Manager::start() {
    // Dereferenced without a test: it relies on Mainmenu::awake having set the instance before
    // this start runs.
    Mainmenu& menu = *Mainmenu::Instance.get();
    // Zero means the profile step has not been saved yet. SavePlayerInfo writes 1, and from the
    // next start on the main panel opens directly.
    if (engine().store().get_int(keys::Once) != 0) {
        menu.mainP->set_active(true);
        switch_banners(0, 1);
    } else {
        menu.Privacy_Panel->set_active(true);
        if (AdFacade* ads = ad_facade()) ads->ShowBannerAd_Admob(0);
    }
    LoadPlayerInfo();
}

void Profile_Manager::LoadPlayerInfo() {
    engine::Store& store = engine().store();
    // The name key stands for the whole profile. Without it the fields and selections keep their
    // initial state, even if an index is stored.
    if (!store.has(PlayerNameKey)) return;
    // Set without notifying, so that loading does not pass for typing.
    if (nameInputField) nameInputField->set_text_without_notify(store.get_string(PlayerNameKey));
    selectedAvatarIndex = store.get_int(PlayerAvatarKey, 0);
    selectedFlagIndex = store.get_int(PlayerFlagKey, 0);
    UpdateSelector(avatars, selectedAvatarIndex);
    UpdateSelector(flags, selectedFlagIndex);
    UpdateDisplay();
}

void Profile_Manager::UpdateSelector(const std::vector<Object>& items, int selectedIndex) {
    // The highlight is child 0 of each entry, so each needs a child. An index outside the list
    // switches all highlights off.
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->transform().child(0).game_object().set_active(int(i) == selectedIndex);
}

// Nothing is stored here; leaving without SavePlayerInfo keeps the earlier avatar for the next
// load. SelectFlag works the same way.
void Profile_Manager::SelectAvatar(int index) {
    selectedAvatarIndex = index;
    UpdateSelector(avatars, selectedAvatarIndex);
    UpdateDisplay();
}

void Profile_Manager::SelectFlag(int index) {
    selectedFlagIndex = index;
    UpdateSelector(flags, selectedFlagIndex);
    UpdateDisplay();
}

// The name comes from the input field, not from the store, so unsaved typing shows as well. An
// index without a picture leaves the previous sprite in place.
void Profile_Manager::UpdateDisplay() {
    if (nameDisplayText && nameInputField) nameDisplayText->text = nameInputField->text();
    if (avatarDisplayImage)
        if (const engine::ui::Image* p = picture(avatars, selectedAvatarIndex))
            avatarDisplayImage->sprite = p->sprite;
    if (flagDisplayImage)
        if (const engine::ui::Image* p = picture(flags, selectedFlagIndex))
            flagDisplayImage->sprite = p->sprite;
}

void Profile_Manager::SavePlayerInfo() {
    engine::Store& store = engine().store();
    // Without an input field an empty name is stored, which still creates the key that
    // LoadPlayerInfo looks for.
    store.set_string(PlayerNameKey, nameInputField ? nameInputField->text() : std::string());
    store.set_int(PlayerAvatarKey, selectedAvatarIndex);
    store.set_int(PlayerFlagKey, selectedFlagIndex);
    store.flush();
    UpdateDisplay();
    engine::log_info("Player Info Saved!");
    // Set ahead of the second flush, which then covers this mark together with whatever the editor
    // stores in take_profile.
    store.set_int(keys::Once, 1);
    // The editor and the main menu's card show the same player from now on.
    if (PlayerData* editor = engine().find_object_of_type<PlayerData>(true))
        editor->take_profile(nameInputField ? nameInputField->text() : std::string(),
                             selectedAvatarIndex, selectedFlagIndex);
    // Flushed again: a crash now must not bring the privacy panel back on the next start.
    store.flush();
    switch_banners(0, 1);
}

void Profile_Manager::take_profile(const std::string& name, std::optional<int> avatar,
                                   std::optional<int> flag) {
    engine::Store& store = engine().store();
    // Writing the name first guarantees that LoadPlayerInfo finds its key and does not return
    // early.
    store.set_string(PlayerNameKey, name);
    // An absent avatar or flag leaves the stored index, so the reload below shows the earlier
    // choice.
    if (avatar) store.set_int(PlayerAvatarKey, *avatar);
    if (flag) store.set_int(PlayerFlagKey, *flag);
    LoadPlayerInfo();
}

REGISTER_CLASS(Profile_Manager, "Profile_Manager") {
    using P = Profile_Manager;
    b.field("nameInputField", &P::nameInputField).field("avatars", &P::avatars);
    b.field("selectedAvatarIndex", &P::selectedAvatarIndex).field("flags", &P::flags);
    b.field("selectedFlagIndex", &P::selectedFlagIndex);
    b.field("nameDisplayText", &P::nameDisplayText);
    b.field("avatarDisplayImage", &P::avatarDisplayImage);
    b.field("flagDisplayImage", &P::flagDisplayImage);
    b.field("PlayerNameKey", &P::PlayerNameKey).field("PlayerAvatarKey", &P::PlayerAvatarKey);
    b.field("PlayerFlagKey", &P::PlayerFlagKey);
    b.command("SelectAvatar", &P::SelectAvatar).command("SelectFlag", &P::SelectFlag);
    b.command("SavePlayerInfo", &P::SavePlayerInfo);
}

}  // namespace game
