/*
 * Turns a horizontal scrollbar into a pager. Each frame update spreads the page positions evenly
 * over 0 to 1, finds the page whose range holds scroll_pos, and eases the bar, the pages and the
 * markers toward it. scroll_pos is the chosen target rather than the current view: a drag copies
 * the bar into it, and WhichBtnClicked sets it to a page position. A button press also sets runIt,
 * which makes update call GecisiDuzenle for about a second as an extra pull toward the same page.
 */
#include "game/frontend/swipe.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/ui_system.h"

namespace game {

namespace {

// Each step leaves 90% of the gap, so about 35% remains after ten frames.
constexpr float kEase = 0.1f;  // of the way per frame
constexpr float kSelectedPage = 1.0f, kOtherPage = 0.8f;
constexpr float kSelectedMarker = 1.2f, kOtherMarker = 0.8f;
constexpr float kButtonEaseSeconds = 1;

engine::ui::Scrollbar& bar_of(engine::GameObject& o) {
    auto* bar = o.get_component<engine::ui::Scrollbar>();
    if (!bar)
        throw engine::MissingReference("missing reference: " + o.path() + " has no Scrollbar");
    return *bar;
}

// Moves the x and y scale 10% of the way toward `to`; the z scale becomes 0.
void ease_scale(engine::Transform& t, float to) {
    engine::Vec3 s = t.local_scale();
    t.set_local_scale({s.x + (to - s.x) * kEase, s.y + (to - s.y) * kEase, 0});
}

// Both bounds are exclusive, so neighbouring ranges never overlap. With three pages the half width
// is 0.25 and the middle page owns the values between 0.25 and 0.75.
bool within(float value, float page, float half) {
    return page - half < value && value < page + half;
}

}  // namespace

void swipe::update() {
    const std::size_t n = game_object().transform().child_count();
    // One page has nowhere to go (and no distance between pages).
    if (n < 2) return;
    // Five pages give a distance of 0.25 and the positions 0, 0.25, 0.5, 0.75 and 1.
    const float d = 1.0f / float(n - 1);
    pos.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) pos[i] = d * float(i);

    engine::ui::Scrollbar& bar = bar_of(*scrollbar);
    if (runIt) {
        GecisiDuzenle(d, pos, *takeTheBtn);
        time += engine().time().delta_time();
        if (time > kButtonEaseSeconds) {
            time = 0;
            runIt = false;
        }
    }

    // After release scroll_pos stays where the drag ended while the bar moves. The target page
    // therefore cannot change during the easing.
    if (engine().system<engine::ui::UiSystem>().pointer_held()) {
        scroll_pos = bar.value();
    } else {
        for (std::size_t i = 0; i < n; ++i)
            if (within(scroll_pos, pos[i], d / 2))
                bar.set_value(bar.value() + (pos[i] - bar.value()) * kEase);
    }

    engine::Transform& markers = imageContent->transform();
    for (std::size_t i = 0; i < n; ++i) {
        if (!within(scroll_pos, pos[i], d / 2)) continue;
        engine::log_warning("Current Selected Level" + std::to_string(i));
        ease_scale(game_object().transform().child(i), kSelectedPage);
        engine::Transform& marker = markers.child(i);
        ease_scale(marker, kSelectedMarker);
        // Each marker needs an Image, and colors needs two entries, since at throws on a shorter
        // list.
        marker.game_object().get_component<engine::ui::Image>()->color = colors.at(1);
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i) continue;
            engine::Transform& other = markers.child(j);
            other.game_object().get_component<engine::ui::Image>()->color = colors.at(0);
            ease_scale(other, kOtherMarker);
            ease_scale(game_object().transform().child(j), kOtherPage);
        }
    }
}

// Works from the bar and not from scroll_pos, so during an ease it can still name the page being
// left. With five pages a value of 0.6 gives 2.4, which rounds to page 2.
int swipe::shown_page() const {
    const std::size_t n = game_object().transform().child_count();
    if (n < 2 || !scrollbar) return 0;
    float value = std::clamp(bar_of(*scrollbar).value(), 0.0f, 1.0f);
    return int(std::lround(value * float(n - 1)));
}

void swipe::GecisiDuzenle(float distance, const std::vector<float>& positions,
                          engine::GameObject& btn) {
    engine::ui::Scrollbar& bar = bar_of(*scrollbar);
    float t = std::clamp(engine().time().delta_time(), 0.0f, 1.0f);
    // The loop is only a gate: at most one page range holds scroll_pos, so the bar moves once per
    // call, and toward btnNumber's page whichever range matched.
    for (float page : positions)
        if (within(scroll_pos, page, distance / 2))
            bar.set_value(bar.value() + (positions.at(std::size_t(btnNumber)) - bar.value()) * t);
    // The pressed button gives up the name that told it apart, for the next press.
    btn.set_name(".");
}

void swipe::WhichBtnClicked(engine::GameObject* btn) {
    if (!btn) throw engine::MissingReference("missing reference: WhichBtnClicked without a button");
    btn->set_name("clicked");
    engine::Transform* parent = btn->transform().parent();
    if (!parent) return;
    for (std::size_t i = 0; i < parent->child_count(); ++i) {
        if (parent->child(i).game_object().name() != "clicked") continue;
        btnNumber = int(i);
        takeTheBtn = btn;
        time = 0;
        // Without this the release easing in update would pull back toward the old page. pos is
        // empty until update has run with at least two pages, hence the size test.
        if (i < pos.size()) scroll_pos = pos[i];
        runIt = true;
        return;
    }
}

REGISTER_CLASS(swipe, "swipe") {
    b.field("scrollbar", &swipe::scrollbar).field("imageContent", &swipe::imageContent);
    b.field("scroll_pos", &swipe::scroll_pos).field("pos", &swipe::pos);
    b.field("runIt", &swipe::runIt).field("time", &swipe::time);
    b.field("takeTheBtn", &swipe::takeTheBtn).field("btnNumber", &swipe::btnNumber);
    b.command("WhichBtnClicked", &swipe::WhichBtnClicked);
}

}  // namespace game
