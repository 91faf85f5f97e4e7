#include "kit/device/device_notice.h"

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_maker.h"

namespace kit {

namespace {

namespace ui = engine::ui;

// Above every canvas the game makes and the advertising service's.
constexpr int kSortOrder = 32100;

// A landscape phone screen in density-independent units, all of it on screen at every shape.
const ui::Theme& notice_theme() {
    static const ui::Theme theme = [] {
        ui::Theme t;
        t.reference_resolution = {800, 450};
        t.screen_match = ui::ScreenMatch::expand;
        t.text = {1, 1, 1, 1};
        return t;
    }();
    return theme;
}

}  // namespace

void DeviceNotice::build() {
    const ui::UiMaker ui{engine_, notice_theme()};
    ui::Canvas& canvas = ui.canvas("DeviceNotice");
    canvas.sort_order = kSortOrder;
    engine::GameObject& root = canvas.game_object();
    engine_.dont_destroy_on_load(root);
    // Along the bottom edge, below where screens put their buttons; an image lets the pointer
    // through.
    engine::GameObject& box =
        ui.image("Box", root, {0, 32}, {600, 56}, "", {0.05f, 0.06f, 0.1f, 0.92f}, ui::kBottom)
            .game_object();
    text_ = &ui.text("Line", box, {0, 0}, {584, 52}, "", 16);
    root_ = &root;
    box_ = &box;
}

void DeviceNotice::show(std::string line) {
    if (!root_) build();
    text_->text = std::move(line);
    box_->set_active(true);
    since_ = engine_.time().realtime_ticks();
}

std::string DeviceNotice::shown() const {
    return box_ && box_->active_self() ? text_->text : std::string{};
}

void DeviceNotice::sync() {
    if (!box_ || !box_->active_self()) return;
    if (engine::ticks_to_seconds(engine_.time().realtime_ticks() - since_) >= kShownSeconds)
        box_->set_active(false);
}

}  // namespace kit
