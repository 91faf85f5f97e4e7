// The ticket-sale display shown before a level starts: a grid of seat pictures fills up at random
// ("{0} Sold") while a clock counts down from 8 seconds; at zero the display's end call runs once.
// The two displays of the game share this logic and differ only in their end call:
// RandomImageActivator (level selection) and RandomImageActivator1 (the city level).
#pragma once

#include <vector>

#include "engine/core/registry.h"
#include "engine/ui/text.h"

namespace game {

class TicketSale : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> images;  // all hidden at the start
    float activationDuration = 3;  // seconds over which the chosen pictures appear
    int minImagesToActivate = 3, maxImagesToActivate = 10;  // both included
    engine::Ref<engine::ui::Text> activeImagesText;         // may be absent
    engine::Ref<engine::ui::Text> timerText;                // may be absent
    engine::Ref<engine::GameObject> Ticket_Panel, Control_Panel, Next_Button;
    int activeImageCount = 0;

    void start() override;
    void OnTimerEnd();

    engine::Sequence Countdown();
    engine::Sequence ActivateImages();

    // Declares the fields every display has, after the display's own end-call field.
    template <class T>
    static void describe_display(engine::ClassBuilder<T>& b);

protected:
    virtual void end_call() = 0;
};

template <class T>
void TicketSale::describe_display(engine::ClassBuilder<T>& b) {
    // The fields are the base's: named through the display's own class for the registry.
    auto field = [&b]<class M>(const char* name, M TicketSale::*member) {
        b.template field<M>(name, static_cast<M T::*>(member));
    };
    field("images", &TicketSale::images);
    field("activationDuration", &TicketSale::activationDuration);
    field("minImagesToActivate", &TicketSale::minImagesToActivate);
    field("maxImagesToActivate", &TicketSale::maxImagesToActivate);
    field("activeImagesText", &TicketSale::activeImagesText);
    field("timerText", &TicketSale::timerText);
    field("Ticket_Panel", &TicketSale::Ticket_Panel);
    field("Control_Panel", &TicketSale::Control_Panel);
    field("Next_Button", &TicketSale::Next_Button);
    field("activeImageCount", &TicketSale::activeImageCount);
    b.command("OnTimerEnd", &T::OnTimerEnd);
    b.sequence("Countdown", &T::Countdown).sequence("ActivateImages", &T::ActivateImages);
}

}  // namespace game
