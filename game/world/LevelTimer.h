// The level's stopwatch: counts game time while running and shows it as minutes and seconds,
// "01:15" for 75.4 s (the minutes grow past two digits after 99); the text is written when the
// whole seconds change.
#pragma once

#include <optional>
#include <string>

#include "engine/core/registry.h"
#include "engine/ui/text.h"

namespace game {

class LevelTimer : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> timerText;
    float elapsedTime = 0;
    bool isRunning = true;

    void start() override;
    void update() override;
    void ResetTimer();
    void StopTimer();

    // "{0:00}:{1:00}" of the whole minutes and whole seconds of `seconds`.
    static std::string format(float seconds);

private:
    struct Clock {
        int minutes, seconds;
        bool operator==(const Clock&) const = default;
    };
    static Clock clock_of(float seconds);
    static std::string format(Clock clock);
    std::optional<Clock> shown_;
    const engine::ui::Text* shown_on_ = nullptr;
};

}  // namespace game
