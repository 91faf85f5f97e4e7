// Level completion: at the drop-off point the bus glides onto its pose, the passengers walk out
// and the completion panel shows with the level's award. Eight sequences serve the ten levels;
// CompL4 and CompL5 each serve two and pick their pose by LevelNO. Their waits are plain scaled
// waits: nothing but a scene change ends them.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/AdsController.h"
#include "game/career/Mode1Gameplay.h"
#include "game/career/Mode1Player.h"
#include "game/common/sound_bank.h"
#include "game/core/analytics_events.h"
#include "game/core/bus_handling.h"
#include "game/core/cash.h"
#include "game/core/play_selection.h"
#include "game/core/saved_keys.h"
#include "game/core/scene_objects.h"
#include "game/world/MusicPlayer.h"
#include "kit/analytics/analytics.h"
#include "kit/path/path_follower.h"
#include "kit/vehicle/vehicle_controller.h"

namespace game {

using G = Mode1Gameplay;

// One passenger of a walk-out. The index counts within the drop group of the current bus, and the
// plans below use 0 to 36, so each bus that can finish these levels needs 37 entries in
// Drop_Characters.
struct Rider {
    int index;         // Drop_Characters entry
    bool second_path;  // Drop_Waypoint1 instead of Drop_Waypoint
};

struct CompletionPlan {
    int pose;                      // Complete_Position entry; -1: no glide
    int effect = -1, marker = -1;  // hidden on arrival
    bool interpolation_on = false;
    std::vector<Rider> riders;
    std::string_view event;  // after the award; empty: none
};

namespace {

constexpr int kLevelCash = 700;
constexpr float kStep = 2;
constexpr float kBetweenRiders = 1.5f;
constexpr float kAfterLastRider = 5;
// The completion panel's celebration, in unscaled seconds: the title's drop, the figures'
// count, and the whole, after which the buttons show.
constexpr float kTitleDrop = 0.7f, kCounting = 1.0f, kCelebration = 1.3f;

// Both ends count: (0, 5) gives six riders. A last below first gives an empty list.
std::vector<Rider> riders(int first, int last, bool second_path) {
    std::vector<Rider> out;
    for (int i = first; i <= last; ++i) out.push_back({i, second_path});
    return out;
}

// Alternating paths, the first on Drop_Waypoint1.
std::vector<Rider> alternating(int first, int last) {
    std::vector<Rider> out;
    // Parity is counted from `first`, not from the index itself: 26 to 30 sends 26, 28 and 30
    // along Drop_Waypoint1 and 27 and 29 along Drop_Waypoint, while 31 to 36 again starts on
    // Drop_Waypoint1.
    for (int i = first; i <= last; ++i) out.push_back({i, (i - first) % 2 == 0});
    return out;
}

// List order is walking order: 10 to 12 leave by Drop_Waypoint, then 13 to 15 by Drop_Waypoint1.
std::vector<Rider> riders_of_l4() {
    std::vector<Rider> out = riders(10, 12, false);
    for (Rider r : riders(13, 15, true)) out.push_back(r);
    return out;
}

}  // namespace

engine::Sequence Mode1Player::completion(CompletionPlan plan) {
    Mode1Gameplay& g = game();
    if (plan.pose >= 0) {
        co_await Glide(*G::at(g.Complete_Position, plan.pose));
        co_await engine::wait_seconds(kStep);
    }
    if (plan.interpolation_on) bus::set_interpolation(true);
    if (plan.effect >= 0) G::at(g.Parking_Effect, plan.effect)->set_active(false);
    if (plan.marker >= 0) G::at(g.Park_Here, plan.marker)->set_active(false);
    engine::GameObject& cam = g.of_bus(g.Player_Cam);
    cam.set_active(true);
    set_forward(cam, true);
    bus::driving_camera(*g.Rcc_Cam).set_enabled(false);
    co_await engine::wait_seconds(kStep);

    set_door(g.of_bus(g.Bus_Door), true);
    sounds::play_door(g.Bus_DoorSound, true);
    co_await engine::wait_seconds(kStep);

    const DropChar& group = g.dropChars.at(std::size_t(G::bus_index()));
    for (std::size_t i = 0; i < plan.riders.size(); ++i) {
        const Rider& r = plan.riders[i];
        engine::GameObject& walker = *G::at(group.Drop_Characters, r.index);
        auto* follower = walker.get_component<kit::PathFollower>();
        if (!follower)
            throw engine::MissingReference("missing reference: " + walker.path() +
                                           " has no path follower");
        follower->set_enabled(true);
        set_anim(walker, "walk", true);
        follower->set_path(&g.of_bus(r.second_path ? g.Drop_Waypoint1 : g.Drop_Waypoint));
        co_await engine::wait_seconds(i + 1 < plan.riders.size() ? kBetweenRiders
                                                                 : kAfterLastRider);
    }
    award(false);
    if (!plan.event.empty()) kit::log_event(engine(), plan.event);
}

void Mode1Player::award(bool hide_rain) {
    Mode1Gameplay& g = game();
    g.Comp_Panel->set_active(true);
    play(g.UI_BGSound);
    if (MusicPlayer* music = MusicPlayer::instance.get().get()) music->Pause();
    if (hide_rain)
        bus::driving_camera(*g.Rcc_Cam).transform().child(0).game_object().set_active(false);
    if (auto* vehicle = game_object().get_component<kit::VehicleController>())
        vehicle->set_engine_volumes(0, 0);
    engine::Store& store = engine().store();
    cash::add(store, kLevelCash);
    // The pay of this level in its parts, and the cash now held, as the HUD and the store say.
    if (g.Checkpoint_Cash)
        g.Checkpoint_Cash->text = std::to_string(a) + " x " + std::to_string(kCheckpointCash) +
                                  " = " + std::to_string(a * kCheckpointCash);
    g.Level_Cash->text = std::to_string(kLevelCash);
    g.Total_Cash->text = std::to_string(cash::balance(store));
    if (g.Level_Time) {
        auto seconds = long(engine().time().time() - started_);
        g.Level_Time->text = std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
                             std::to_string(seconds % 60);
    }
    start_sequence(celebration(a * kCheckpointCash, kLevelCash, cash::balance(store)),
                   "Celebration");
    store.set_int(keys::levels(PlaySelection::LevelNO), 1);
    if (AdsController* ads = AdsController::Instance.get().get()) {
        ads->ShowInterstitialAd_Admob(0);
        ads->ShowBannerAd_Admob(0);
    }
}

// The panel's celebration before its buttons: the title drops in and settles with a bounce
// while the jingle plays, the figures count up to the level's pay with the coins' sound, and
// then the buttons show.
engine::Sequence Mode1Player::celebration(int checkpoint_cash, int level_cash, int total_cash) {
    Mode1Gameplay& g = game();
    engine::Transform& panel = g.Comp_Panel->transform();
    // Held as references: a scene change during the celebration takes them away.
    std::vector<engine::Ref<engine::GameObject>> buttons;
    for (const char* name : {"Next_Level", "Home", "Replay"})
        if (engine::Transform* t = panel.find(name); t && t->game_object().active_self()) {
            buttons.push_back(&t->game_object());
            t->game_object().set_active(false);
        }
    engine::Transform* title_object = panel.find("Title");
    engine::Ref<engine::ui::RectTransform> title =
        title_object ? title_object->game_object().get_component<engine::ui::RectTransform>()
                     : nullptr;
    const engine::ui::Vec2 rest = title ? title->anchored_position : engine::ui::Vec2{};
    if (g.Sound) g.Sound->play_one_shot(sounds::clip(engine(), sounds::coins));
    const int from_total = total_cash - checkpoint_cash - level_cash;
    auto count = [](int to, float share) { return std::to_string(int(float(to) * share)); };
    for (float t = 0; t < kCelebration; t += engine().time().unscaled_delta_time()) {
        float share = std::min(t / kCounting, 1.0f);
        if (title) {
            // Falls from 200 units above, then bounces twice, smaller each time.
            float drop = std::min(t / kTitleDrop, 1.0f);
            float height =
                200 * (1 - drop) * (1 - drop) +
                40 * std::abs(std::sin(3.0f * std::numbers::pi_v<float> * drop)) * (1 - drop);
            title->anchored_position = {rest.x, rest.y + height};
        }
        if (g.Checkpoint_Cash && checkpoint_cash > 0)
            g.Checkpoint_Cash->text = count(a, share) + " x " + std::to_string(kCheckpointCash) +
                                      " = " + count(checkpoint_cash, share);
        g.Level_Cash->text = count(level_cash, share);
        g.Total_Cash->text =
            std::to_string(from_total + int(float(total_cash - from_total) * share));
        co_await engine::next_frame();
    }
    if (title) title->anchored_position = rest;
    g.Level_Cash->text = std::to_string(level_cash);
    g.Total_Cash->text = std::to_string(total_cash);
    if (g.Checkpoint_Cash)
        g.Checkpoint_Cash->text = std::to_string(a) + " x " + std::to_string(kCheckpointCash) +
                                  " = " + std::to_string(checkpoint_cash);
    for (const engine::Ref<engine::GameObject>& b : buttons)
        if (b) b->set_active(true);
}

engine::Sequence Mode1Player::CompL1() {
    return completion({0, 1, 1, true, riders(0, 5, false), events::Level1Complete});
}

engine::Sequence Mode1Player::CompL2() {
    return completion({1, 3, 10, false, riders(6, 9, false), {}});
}

engine::Sequence Mode1Player::CompL3() {
    co_await Glide(*G::at(game().Complete_Position, 2));
    co_await engine::wait_seconds(3);
    award(true);
}

engine::Sequence Mode1Player::CompL4() {
    int n = PlaySelection::LevelNO;
    // Level index 2 uses pose 3 and index 8 pose 9. With another index the sequence ends at once,
    // with no panel and no award.
    if (n != 2 && n != 8) co_return;
    // g++ 12 destroys temporaries of a co_await operand twice: build the plan and the sequence
    // into locals first.
    CompletionPlan plan{n == 2 ? 3 : 9,
                        -1,
                        -1,
                        false,
                        riders_of_l4(),
                        n == 8 ? events::Level10Complete : std::string_view{}};
    engine::Sequence sequence = completion(std::move(plan));
    co_await std::move(sequence);
}

engine::Sequence Mode1Player::CompL5() {
    int n = PlaySelection::LevelNO;
    // Index 3 uses pose 4 and index 7 pose 8. Unlike CompL4, another index still plays the
    // walk-out and pays: -1 merely skips the glide and the wait after it.
    int pose = n == 3 ? 4 : n == 7 ? 8 : -1;
    return completion({pose, -1, -1, false, riders(16, 21, true), {}});
}

engine::Sequence Mode1Player::CompL6() {
    return completion({5, -1, -1, false, riders(22, 25, true), {}});
}
engine::Sequence Mode1Player::CompL7() {
    return completion({6, -1, -1, false, alternating(26, 30), {}});
}
engine::Sequence Mode1Player::CompL8() {
    return completion({7, -1, -1, false, alternating(31, 36), {}});
}

}  // namespace game
