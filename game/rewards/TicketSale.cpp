/*
 * Runs two independent sequences from start(): one counts down and runs the end call, the other
 * shows randomly chosen pictures and counts them. Neither waits for the other; with the default
 * settings the pictures take 3 seconds in all and the countdown 8. The labels are optional, and
 * both sequences go on without them.
 */
#include "game/rewards/TicketSale.h"

#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace game {

namespace {

constexpr int kCountdownSeconds = 8;

std::string clock_text(int remaining) {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%02d:%02d:%02d", remaining / 3600, remaining % 3600 / 60,
                  remaining % 60);
    return shown;
}

}  // namespace

void TicketSale::start() {
    start_sequence(Countdown(), "Countdown");
    start_sequence(ActivateImages(), "ActivateImages");
}

engine::Sequence TicketSale::Countdown() {
    int remaining = kCountdownSeconds;
    while (remaining > 0) {
        if (timerText) timerText->text = clock_text(remaining);
        co_await engine::wait_seconds(1);
        remaining -= 1;
    }
    if (timerText) timerText->text = clock_text(0);
    end_call();
}

engine::Sequence TicketSale::ActivateImages() {
    engine::Random& random = engine().random();
    // The integer range leaves out its upper end, so the added 1 keeps maxImagesToActivate
    // possible.
    const int count = random.range(minImagesToActivate, maxImagesToActivate + 1);

    // Distinct pictures in random order: each taken out of a copy of the list.
    std::vector<engine::Ref<engine::GameObject>> left = images;
    std::vector<engine::Ref<engine::GameObject>> chosen;
    for (int i = 0; i < count && !left.empty(); ++i) {
        const auto pick = std::size_t(random.range(0, int(left.size())));
        chosen.push_back(left[pick]);
        // Taking the picture out prevents a second draw of it; if the list runs out first, fewer
        // than count are chosen.
        left.erase(left.begin() + std::ptrdiff_t(pick));
    }

    // Without a chosen picture there is nothing to spread the time over.
    const double delay = chosen.empty() ? 0 : activationDuration / double(chosen.size());
    // With activationDuration 3 and 6 chosen pictures the delay is 0.5 s, waited once after each
    // picture.
    for (const auto& picture : chosen) {
        picture->set_active(true);
        activeImageCount += 1;
        if (activeImagesText) activeImagesText->text = std::to_string(activeImageCount) + " Sold";
        co_await engine::wait_seconds(delay);
    }
    engine::log_info(std::to_string(activeImageCount) + " images activated.");
}

void TicketSale::OnTimerEnd() {
    end_call();
}

}  // namespace game
