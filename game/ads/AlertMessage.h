// A reusable alert dialog: OK, yes/no, and a timed one that hides itself (counting scaled time)
// or on a tap. The dialog box is sized to the canvas width less a horizontal margin and to the
// wrapped message's height. The first dialog is `Instance`; a duplicate destroys its object.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/AdmobManager.h"

namespace game {

class AlertMessage : public engine::Behaviour {
public:
    static inline engine::Static<engine::Ref<AlertMessage>> Instance{nullptr};

    engine::Ref<engine::GameObject> alertPanel;
    engine::Ref<engine::ui::RectTransform> titleBoxRect;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::RectTransform> dialogueBoxRect;
    engine::Ref<engine::ui::Text> messageText;
    int paddingPercentageHorizontal = 20;
    AdCallback Yes, No;
    engine::Ref<engine::ui::Button> yesButton, noButton, okayButton;
    engine::Ref<engine::ui::RectTransform> canvasRect;

    void awake() override;
    void start() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    void ShowAlert_Ok(std::string title, std::string message);
    void ShowAlert_YesNo(std::string title, std::string message, AdCallback yes, AdCallback no);
    void ShowAlert_AutoHide(std::string title, std::string message, float maxDisplayTime);
    void HideAlert();
    void OnClick_YesButton();
    void OnClick_NoButton();

    bool waiting_for_user() const { return showAlertCalled; }

private:
    enum class Buttons { none, ok, yes_no };
    void ShowAlert(std::string title, std::string message);
    void show_variant(bool waits, bool tap_closes, std::string title, std::string message,
                      Buttons buttons);
    void layout();
    void register_close_on_tap();
    void remove_close_on_tap();
    engine::Sequence auto_hide(float maxDisplayTime);

    bool showAlertCalled = false;
    engine::SequenceHandle alertCoroutine;
    bool tap_registered_ = false;
};

}  // namespace game
