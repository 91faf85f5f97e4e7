// A short line the device services show the player over every screen for a few seconds of real
// time: that an address could not be opened in a browser, that a shared text is on the clipboard.
// It has its own canvas above all others ("DeviceNotice", kept across scene loads, made when
// first needed) near the bottom of the screen, and lets the pointer through, so it never takes a
// tap meant for a button under it. A new line replaces the one showing.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace kit {

class DeviceNotice {
public:
    static constexpr double kShownSeconds = 4;

    explicit DeviceNotice(engine::Engine& engine) : engine_(engine) {}

    void show(std::string line);
    // The line on screen now; empty when none is.
    std::string shown() const;
    // Takes the line down once it has been up kShownSeconds.
    void sync();

private:
    void build();

    engine::Engine& engine_;
    engine::Ref<engine::GameObject> root_, box_;
    engine::Ref<engine::ui::Text> text_;
    std::int64_t since_ = 0;
};

}  // namespace kit
