// The share button: hands the game's store address, with a line of invitation, to the system's
// share sheet. On the desktop the text goes to the clipboard (kit/device).
#pragma once

#include <string>

#include "engine/core/object.h"

namespace game {

class AndroidShareURL : public engine::Behaviour {
public:
    static constexpr const char* kSubject = "Check out this app!";
    static constexpr const char* kChooserTitle = "Share via";

    std::string appUrl = "https://example.com/store-page";  // the scene sets the store page

    void ShareAppURL();
};

}  // namespace game
