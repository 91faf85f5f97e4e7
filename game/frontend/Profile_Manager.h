// The profile manager of the menu scene: a name, an avatar index and a flag index ("PlayerName",
// "PlayerAvatar", "PlayerFlag") shown in a small display, and the first-run decision: when the
// menu scene starts, the privacy-policy panel opens until the first-run profile step has been
// saved once ("Once"), the main panel after that.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace game {

class Profile_Manager : public engine::Behaviour {
public:
    using Object = engine::Ref<engine::GameObject>;

    engine::Ref<engine::ui::InputField> nameInputField;
    std::vector<Object> avatars;  // each: a picture, its first child the selection highlight
    int selectedAvatarIndex = 0;
    std::vector<Object> flags;  // the same shape
    int selectedFlagIndex = 0;
    engine::Ref<engine::ui::Text> nameDisplayText;  // the display; each part may be absent
    engine::Ref<engine::ui::Image> avatarDisplayImage, flagDisplayImage;
    std::string PlayerNameKey = "PlayerName";
    std::string PlayerAvatarKey = "PlayerAvatar";
    std::string PlayerFlagKey = "PlayerFlag";

    void start() override;

    void SelectAvatar(int index);
    void SelectFlag(int index);
    void SavePlayerInfo();
    void LoadPlayerInfo();
    void UpdateDisplay();
    void UpdateSelector(const std::vector<Object>& items, int selectedIndex);
    // The profile editor saved: its name, avatar and flag (each absent when the editor has
    // none) become this display's too, so the garage shows the same player as the menu.
    void take_profile(const std::string& name, std::optional<int> avatar, std::optional<int> flag);
};

}  // namespace game
