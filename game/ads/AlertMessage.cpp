/*
 * Runs one shared dialog whose variants differ in their buttons, in whether a tap closes them and
 * in whether they wait for the user. Each public show call goes through show_variant, which sets
 * texts, buttons and tap handling, and then layout, which activates and sizes the panel; the timed
 * variant does its layout inside a sequence. `showAlertCalled` links the variants: a waiting alert
 * sets it, and a running timer that sees it gives up without hiding the panel. The closing paths
 * meet in HideAlert, which clears the flag.
 */
#include "game/ads/AlertMessage.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/event_trigger.h"

namespace game {

namespace ui = engine::ui;

void AlertMessage::awake() {
    if (Instance.get() && Instance.get() != this) {
        engine().destroy(game_object());
        return;
    }
    Instance = this;
}

// The check matters for duplicates: when one is destroyed, the first dialog must stay registered
// as `Instance`.
void AlertMessage::on_destroy() {
    if (Instance.get() == this) Instance = nullptr;
}

// Buttons are bound once and only shown or hidden per variant later. A dialog without one of them
// is allowed. The OK button goes straight to HideAlert, as it has no callback of its own.
void AlertMessage::start() {
    auto bind = [&](engine::Ref<ui::Button>& button, void (AlertMessage::*method)()) {
        if (button) button->add_listener(weak_callback(*this, method));
    };
    bind(yesButton, &AlertMessage::OnClick_YesButton);
    bind(noButton, &AlertMessage::OnClick_NoButton);
    bind(okayButton, &AlertMessage::HideAlert);
}

void AlertMessage::on_enable() {
    register_close_on_tap();
}

void AlertMessage::on_disable() {
    remove_close_on_tap();
}

// One entry at most, however often the dialog registers, so one tap hides it once.
void AlertMessage::register_close_on_tap() {
    // The flag guards against a second listener; it is cleared only by remove_close_on_tap, so the
    // two methods must stay paired.
    if (!alertPanel || tap_registered_) return;
    auto* trigger = alertPanel->get_component<ui::EventTrigger>();
    if (!trigger) trigger = &alertPanel->add_component<ui::EventTrigger>();
    trigger->entry(ui::TriggerEvent::pointer_click)
        .add_listener(weak_callback(*this, &AlertMessage::HideAlert));
    tap_registered_ = true;
}

void AlertMessage::remove_close_on_tap() {
    // Cleared before the panel check, so that the flag is reset even when the panel is already
    // gone.
    tap_registered_ = false;
    if (!alertPanel) return;
    if (auto* trigger = alertPanel->get_component<ui::EventTrigger>()) {
        for (auto kind : {ui::TriggerEvent::pointer_down, ui::TriggerEvent::pointer_up,
                          ui::TriggerEvent::pointer_click})
            trigger->entry(kind).remove_all_listeners();
        engine().destroy(*trigger);
    }
}

void AlertMessage::layout() {
    alertPanel->set_active(true);
    messageText->horizontal_overflow = ui::HorizontalOverflow::wrap;
    messageText->vertical_overflow = ui::VerticalOverflow::overflow;
    // Twice: the second pass measures the text in the box the first one sized.
    for (int pass = 0; pass < 2; ++pass) {
        // With a canvas 1000 wide and 20 percent padding the box is 1000 * 0.8 = 800 wide. The
        // cast to float matters: in integers 20 / 100 would be 0 and the margin would vanish.
        float width = canvasRect->rect().width() * (1 - float(paddingPercentageHorizontal) / 100);
        float height = messageText->preferred_height_for(width);
        dialogueBoxRect->size_delta = {width, height};
    }
}

void AlertMessage::show_variant(bool waits, bool tap_closes, std::string title, std::string message,
                                Buttons buttons) {
    showAlertCalled = waits;
    if (tap_closes)
        register_close_on_tap();
    else
        remove_close_on_tap();
    // Read before the move below, after which `title` no longer has a dependable value. An empty
    // title hides the title box.
    bool has_title = !title.empty();
    titleText->text = std::move(title);
    messageText->text = std::move(message);
    if (yesButton) yesButton->game_object().set_active(buttons == Buttons::yes_no);
    if (noButton) noButton->game_object().set_active(buttons == Buttons::yes_no);
    if (okayButton) okayButton->game_object().set_active(buttons == Buttons::ok);
    titleBoxRect->game_object().set_active(has_title);
}

void AlertMessage::ShowAlert_Ok(std::string title, std::string message) {
    show_variant(true, false, std::move(title), std::move(message), Buttons::ok);
    layout();
}

void AlertMessage::ShowAlert_YesNo(std::string title, std::string message, AdCallback yes,
                                   AdCallback no) {
    show_variant(true, false, std::move(title), std::move(message), Buttons::yes_no);
    // Kept until the next yes/no alert replaces them; a click does not clear them.
    Yes = std::move(yes);
    No = std::move(no);
    layout();
}

void AlertMessage::ShowAlert(std::string title, std::string message) {
    show_variant(true, true, std::move(title), std::move(message), Buttons::none);
    layout();
}

void AlertMessage::ShowAlert_AutoHide(std::string title, std::string message,
                                      float maxDisplayTime) {
    // Stops the previous timer, which would otherwise hide the new message early: after 2 of 3
    // seconds, a second alert would have only 1 second left.
    if (alertCoroutine) stop_sequence(alertCoroutine);
    // `waits` must be false here, since auto_hide quits as soon as it finds `showAlertCalled` set.
    show_variant(false, true, std::move(title), std::move(message), Buttons::none);
    alertCoroutine = start_sequence(auto_hide(maxDisplayTime), "AutoHideAlert");
}

engine::Sequence AlertMessage::auto_hide(float maxDisplayTime) {
    layout();
    float elapsed = 0;
    while (true) {
        co_await engine::next_frame();
        // A waiting alert has taken over the panel in the meantime, so the timer leaves without
        // hiding it.
        if (showAlertCalled) co_return;
        // While the time scale is 0 this adds nothing, so in a paused game the message stays until
        // a tap or until time runs again.
        elapsed += engine().time().delta_time();
        if (elapsed >= maxDisplayTime) break;
    }
    HideAlert();
}

void AlertMessage::HideAlert() {
    if (alertPanel) alertPanel->set_active(false);
    showAlertCalled = false;
}

void AlertMessage::OnClick_YesButton() {
    // An empty callback is allowed; the click then only closes the dialog.
    if (Yes) Yes();
    HideAlert();
}

void AlertMessage::OnClick_NoButton() {
    if (No) No();
    HideAlert();
}

// `Yes` and `No` are not registered as fields; ShowAlert_YesNo supplies them at run time.
REGISTER_CLASS(AlertMessage, "AlertMessage") {
    b.static_field("Instance", &AlertMessage::Instance.get());
    b.field("alertPanel", &AlertMessage::alertPanel)
        .field("titleBoxRect", &AlertMessage::titleBoxRect)
        .field("titleText", &AlertMessage::titleText)
        .field("dialogueBoxRect", &AlertMessage::dialogueBoxRect)
        .field("messageText", &AlertMessage::messageText)
        .field("paddingPercentageHorizontal", &AlertMessage::paddingPercentageHorizontal)
        .field("yesButton", &AlertMessage::yesButton)
        .field("noButton", &AlertMessage::noButton)
        .field("okayButton", &AlertMessage::okayButton)
        .field("canvasRect", &AlertMessage::canvasRect);
    b.command("HideAlert", &AlertMessage::HideAlert)
        .command("OnClick_YesButton", &AlertMessage::OnClick_YesButton)
        .command("OnClick_NoButton", &AlertMessage::OnClick_NoButton);
}

}  // namespace game
