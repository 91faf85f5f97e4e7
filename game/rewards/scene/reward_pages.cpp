/*
 * Builds the three reward pages from code and connects them to the behaviours that run them.
 * build_reward_pages registers the pictures, creates an empty page and a tab for each entry, links
 * the tabs, and then lets one function fill each page. Those functions create the widgets and
 * store references to them in Timer24hrs, DailyRewardManager and Spinner, which do the work once
 * the scene runs. Lists such as ClaimButton, RewardGet_Image and Pannels are matched by index, so
 * the order in which they are filled matters.
 */
#include "game/rewards/scene/reward_pages.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/rect_transform.h"
#include "game/common/scene_parts.h"
#include "game/common/sound_bank.h"
#include "game/common/ui_theme.h"
#include "game/frontend/Mainmenu.h"
#include "game/rewards/DailyRewardManager.h"
#include "game/rewards/Spinner.h"
#include "game/rewards/Timer24hrs.h"
#include "game/rewards/scene/reward_pictures.h"
#include "game/world/CursorSelector.h"

namespace game {

namespace {

using namespace reward_pictures;
using engine::Color;
using engine::GameObject;
using engine::ui::Vec2;
using parts::indexed;

constexpr float kDayStep = 200;
constexpr Vec2 kDayCard{180, 250};
constexpr Color kGoldText{1, 0.85f, 0.3f, 1};
constexpr Color kIdleTab{0.2f, 0.28f, 0.45f, 1};
constexpr Color kCardShade{0.2f, 0.26f, 0.4f, 1};
constexpr Color kClaimable{0.98f, 0.7f, 0.2f, 1};
constexpr Color kTick{0.3f, 0.85f, 0.4f, 1};
constexpr Color kRed{0.86f, 0.16f, 0.14f, 1};

// Centres the seven columns on the page: day 0 lies at -600, day 3 at 0 and day 6 at 600. Cards
// are 180 wide, which leaves gaps of 20.
float day_x(int i) {
    return (float(i) - float(Timer24hrs::kDays - 1) / 2) * kDayStep;
}

// ------------------------------------------------------------------ the 24-hour reward

void day_timer_page(engine::Engine& e, Mainmenu& menu, GameObject& page) {
    const engine::ui::UiMaker ui = ui_maker(e);
    Timer24hrs& timer = e.create_object("Timer24hrs").add_component<Timer24hrs>();
    timer.Main = &menu;
    ui.text("Intro", page, {0, 170}, {1300, 60},
            "Every 24 hours a reward: it grows with each claim", 34);
    for (int i = 0; i < Timer24hrs::kDays; ++i) {
        // This text is also the argument of Claim, and Timer24hrs::update compares it with its own
        // "Day1" to "Day7". Changing the form in one place stops the pressed day from being
        // recognised.
        const std::string day = "Day" + std::to_string(i + 1);
        GameObject& card =
            ui.image(day, page, {day_x(i), 0}, kDayCard, "reward_card", kCardShade).game_object();
        ui.text("Name", card, {0, 95}, {170, 50}, day, 32);
        // The tick is created before the coin and in the same place, so the coin covers it.
        // Timer24hrs reveals the tick by hiding the coin; the tick itself is not switched.
        ui.image("Tick", card, {0, 15}, {90, 90}, "reward_tick", kTick);
        GameObject& coin =
            ui.image(indexed("RewardGet_Image", i), card, {0, 15}, {100, 100}, "reward_coin")
                .game_object();
        // Index i must hold day i + 1, since Timer24hrs finds both coins and claim buttons by
        // position.
        timer.RewardGet_Image.push_back(&coin);
        // The 200 repeats the cash per claim in Timer24hrs.cpp. This is the printed amount alone,
        // so both have to change together.
        ui.text("Amount", card, {0, -60}, {170, 50}, std::to_string(200 * (i + 1)), 34, kGoldText);
        engine::ui::Button& claim = ui.button(indexed("ClaimButton", i), page, {day_x(i), -185},
                                              {170, 90}, "Claim", ui_theme().reward_button);
        // The pressed day first, then the claim.
        engine::CommandArg name;
        name.kind = engine::ArgKind::string;
        name.string = day;
        claim.add_persistent_listener(timer, "Timer24hrs", "Claim", name);
        claim.add_persistent_listener(timer, "Timer24hrs", "ClaimReward");
        timer.ClaimButton.push_back(&claim.game_object());
    }
    timer.txt_timer = &ui.text("txt_timer", page, {0, -275}, {700, 60}, "", 44, kGoldText);
    timer.txt_timer1 = &ui.text("txt_timer1", page, {0, -335}, {400, 60}, "", 44);
    // The cash effect takes the place of the claim buttons, which a claim hides.
    GameObject& money = ui.stretched("Money", page);
    // Eleven coins from x = -500 to 500, scattered by the sine up to 22 units above or below -185,
    // the height of the claim buttons.
    for (int k = 0; k < 11; ++k)
        ui.image("Coin", money, {-500 + 100 * float(k), -185 + 22 * std::sin(float(k) * 1.9f)},
                 {80, 80}, "reward_coin");
    // Stays hidden until ClaimReward switches it on.
    money.set_active(false);
    timer.Money = &money;
}

// ------------------------------------------------------------------ the calendar

void calendar_page(engine::Engine& e, GameObject& page, const RewardContent& content) {
    const engine::ui::UiMaker ui = ui_maker(e);
    auto& calendar = page.add_component<DailyRewardManager>();
    ui.text("Intro", page, {0, 170}, {1300, 60}, "Come back every day: the last day repeats", 34);
    const int days = int(content.calendar.size());
    for (int i = 0; i < days; ++i) {
        // Same centring as day_x but for the number of days in the file: five days start at -400,
        // four at -300. With no days the loop does not run and the page keeps its text and button.
        const float x = (float(i) - float(days - 1) / 2) * kDayStep;
        GameObject& card =
            ui.image(indexed("days", i), page, {x, 0}, kDayCard, "reward_card", kCardShade)
                .game_object();
        // The creation order sets the layers. The bright unlocked card lies under the name, coin
        // and amount, the locked card covers them, and the claimed tick comes last, on top.
        DailyRewardDay day;
        day.unlockedImage =
            &ui.image("unlockedImage", card, {0, 0}, kDayCard, "reward_card", kClaimable);
        ui.text("Name", card, {0, 95}, {170, 50}, "Day " + std::to_string(i + 1), 32);
        ui.image("Coin", card, {0, 15}, {90, 90}, "reward_coin");
        ui.text("Amount", card, {0, -70}, {170, 50},
                std::to_string(content.calendar[std::size_t(i)]), 36);
        day.lockedImage = &ui.image("lockedImage", card, {0, 0}, kDayCard, "reward_locked_card");
        day.claimedImage =
            &ui.image("claimedImage", card, {0, 15}, {120, 120}, "reward_tick", kTick);
        // The amount handed to the calendar is the same entry that was printed on the card.
        day.rewardAmount = content.calendar[std::size_t(i)];
        calendar.days.push_back(day);
    }
    // The calendar attaches its claim to the button itself when it starts.
    calendar.claimButton =
        &ui.button("claimButton", page, {0, -200}, {300, 100}, "Claim", ui_theme().reward_button);
    calendar.timerText = &ui.text("timerText", page, {0, -300}, {400, 70}, "", 44, kGoldText);
}

// ------------------------------------------------------------------ the lucky wheel

constexpr float kWheelSize = 540;

// The amount of each sector on the face, half-way out along the sector's middle.
void sector_labels(engine::Engine& e, GameObject& wheel, const RewardContent& content) {
    const engine::ui::UiMaker ui = ui_maker(e);
    for (std::size_t i = 0; i < content.wheel.size(); ++i) {
        const WheelSector& s = content.wheel[i];
        // The face shows a sector clockwise from the top; the wheel stops on angle a when the
        // face's angle a stands under the pointer, which is where the face was turned by a.
        const float middle = (s.from + s.to) / 2 * 3.14159265f / 180;
        // 178.2 units, about two thirds of the wheel's radius of 270.
        const float r = kWheelSize * 0.33f;
        // Sine for x and cosine for y put angle 0 at the top and let it grow clockwise. A sector
        // from 0 to 90 has its middle at 45 degrees, so its label sits at about (126, 126), up and
        // to the right. Labels are children of the wheel and turn with it.
        ui.text("Amount" + std::to_string(i), wheel, {std::sin(middle) * r, std::cos(middle) * r},
                {150, 60}, std::to_string(s.cash), 40);
    }
}

// The free-spin hint hops while it shows, and at the top of each hop it pops a size up.
constexpr float kHandRest = -80;
constexpr float kHandHop = 14;           // canvas units up and down from its rest
constexpr float kHandHopSeconds = 1.2f;  // one hop
constexpr float kHandPopAbove = 8;       // over its rest, the hint shows larger
constexpr float kHandPop = 1.15f;

void beckon(GameObject& hand) {
    engine::Ref<engine::ui::RectTransform> rect = hand.get_component<engine::ui::RectTransform>();
    auto& hop = hand.add_component<engine::Animator>();
    // The animated number "y" is written into the hint's position, starting from its rest. The
    // reference is tested first because the callback may outlive the rectangle.
    hop.bind_value("y", {kHandRest, 0, 0, 0}, [rect](const engine::AnimValue& v) {
        if (rect) rect->anchored_position.y = v[0];
    });
    engine::LoopChannel up_and_down;
    // The name must equal the one bound above, or the loop has no value to move.
    up_and_down.target = {engine::ClipProperty::number, "", "y"};
    up_and_down.amplitude = kHandHop;
    up_and_down.period = kHandHopSeconds;
    hop.set_clips({{}, {}, {{"Hop", {up_and_down}}}});
    auto& pop = hand.add_component<CursorSelector>();
    pop.zoomedElement = rect;
    pop.zoomFactor = kHandPop;
    // The hint swings between -94 and -66 and the threshold is -72, so it is passed near the top
    // of a hop. A hop of 8 units or less would not get past it.
    pop.zoomTriggerPosition = kHandRest + kHandPopAbove;
}

void wheel_page(engine::Engine& e, Mainmenu& menu, GameObject& page, const RewardContent& content) {
    const engine::ui::UiMaker ui = ui_maker(e);
    // The face picture, the labels and the paying ranges are all made from the same sectors, so
    // what stands under the pointer agrees with what is paid.
    std::vector<FaceSector> faces;
    for (const WheelSector& s : content.wheel) faces.push_back({s.from, s.to, s.color});
    const std::string face = add_wheel_face(e, faces);

    GameObject& stand = ui.stretched(indexed("Pannels", 0), page);
    auto& animator = stand.add_component<engine::Animator>();
    animator.add_parameter("SpinMin");
    animator.add_parameter("SpinZero");

    const Vec2 centre{-300, -70};
    GameObject& wheel =
        ui.image("Wheel", stand, centre, {kWheelSize, kWheelSize}, face).game_object();
    sector_labels(e, wheel, content);
    // The hub is the free-spin button; it greys while no free spin is offered.
    engine::ui::Button& hub = ui.button("spinButton", stand, centre, {130, 130}, "SPIN",
                                        ui_theme().reward_button.tinted(kRed));
    hub.game_object().get_component<engine::ui::Image>()->sprite = "reward_disc";
    hub.add_persistent_listener(wheel, "Spinner", "StartSpin");
    // The picture's centre is at y = 190, with the wheel's top edge at 200. It is 96 units high
    // and its tip lies near the bottom, so the tip reaches about 50 units into the wheel.
    ui.image("Pointer", stand, {centre.x, centre.y + kWheelSize / 2 - 10}, {72, 96},
             "reward_pointer");

    Spinner& spinner = wheel.add_component<Spinner>();
    spinner.main = &menu;
    spinner.spinButton = &hub;
    for (const WheelSector& s : content.wheel)
        spinner.rotationRewardRanges.push_back({s.from, s.to, s.cash});
    // The stand has to be entry 0 of Pannels; the box about more spins is added further down as
    // entry 1.
    spinner.Pannels.push_back(&stand);

    ui.text("Cash", page, {350, 230}, {500, 50}, "Your cash", 32);
    spinner.TotalScore_SW =
        &ui.text("TotalScore_SW", page, {350, 170}, {500, 80}, "$ 0", 56, kGoldText);
    ui.text("Prize", page, {350, 90}, {500, 50}, "Last prize", 32);
    spinner.RewardAmount_Text = &ui.text("RewardAmount_Text", page, {350, 30}, {500, 80}, "-", 56);

    GameObject& hand = ui.element("Hand", page, {350, kHandRest}, {560, 90});
    ui.image("Tap", hand, {-230, 0}, {70, 70}, "reward_disc", kRed);
    ui.text("Hint", hand, {40, 0}, {480, 90}, "Tap SPIN: one free spin!", 34);
    spinner.Hand = &hand;
    beckon(hand);

    engine::ui::Button& watch =
        ui.button("WatchAD_btn", page, {350, -190}, {460, 110}, "Watch an ad to spin",
                  ui_theme().reward_button.tinted({0.2f, 0.62f, 0.3f, 1}));
    watch.add_persistent_listener(spinner, "Spinner", "WatchadforSpin");
    watch.game_object().set_active(false);
    spinner.WatchAD_btn = &watch.game_object();

    GameObject& more = ui.element(indexed("Pannels", 1), page, {350, -300}, {560, 80});
    more.add_component<engine::ui::Image>().color = {0, 0, 0, 0.5f};
    ui.text("Text", more, {0, 0}, {540, 80}, "More spins: one for every ad", 32);
    more.set_active(false);
    spinner.Pannels.push_back(&more);

    GameObject& coins = ui.stretched("Coins", page);
    // Three coins at x = 120, 180 and 240 and three at 460, 520 and 580, to the left and right of
    // the last prize, whose text is centred on 350.
    for (int k = 0; k < 6; ++k)
        ui.image("Coin", coins, {k < 3 ? 120 + 60 * float(k) : 460 + 60 * float(k - 3), 30},
                 {70, 70}, "reward_coin");
    coins.set_active(false);
    spinner.Coins = &coins;

    // Names a Spinner field through a member pointer, so one loop can create both sounds. A
    // further sound needs one more row in the list and its field in Spinner.
    struct Sound {
        const char* name;
        engine::Ref<engine::AudioSource> Spinner::*field;
        std::string_view clip;  // in the sound catalogue
    };
    for (const Sound& s : {Sound{"Ting", &Spinner::Ting, sounds::ting},
                           Sound{"Coins_Sound", &Spinner::Coins_Sound, sounds::coins}}) {
        auto& source = e.create_object(s.name, &page).add_component<engine::AudioSource>();
        source.clip = sounds::clip(e, s.clip);
        spinner.*s.field = &source;
    }
}

}  // namespace

void build_reward_pages(engine::Engine& e, Mainmenu& menu, GameObject& frame,
                        const RewardContent& content) {
    const engine::ui::UiMaker ui = ui_maker(e);
    // Comes first so that the sprite names used by the pages are already registered.
    add_reward_pictures(e);
    struct Page {
        const char* name;
        const char* tab;
    };
    // The position in this list ties a page to its tab and to the calls at the end of the
    // function. Entry 0 is the page shown first; a new order here needs those calls changed as
    // well.
    const std::array<Page, 3> kPages = {{{"Timer24hrs_Page", "24 Hours"},
                                         {"Calendar_Page", "Calendar"},
                                         {"Spinner_Page", "Lucky Wheel"}}};
    std::array<GameObject*, 3> pages{};
    std::array<engine::ui::Image*, 3> tabs{};
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        pages[i] = &ui.element(kPages[i].name, frame, {0, -60}, {1500, 700});
        engine::ui::Button& tab =
            ui.button(std::string(kPages[i].name) + "_Tab", frame, {(float(i) - 1) * 330, 260},
                      {310, 90}, kPages[i].tab, ui_theme().reward_button);
        tabs[i] = tab.game_object().get_component<engine::ui::Image>();
    }
    // A tab shows its page and hides the others.
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        // A second loop is needed because each listener refers to all three pages and tabs, which
        // exist only after the first loop has finished. The references are captured by value, as
        // these arrays are gone when the listener runs.
        std::array<engine::Ref<GameObject>, 3> shown;
        std::array<engine::Ref<engine::ui::Image>, 3> faces;
        for (std::size_t k = 0; k < 3; ++k) {
            shown[k] = pages[k];
            faces[k] = tabs[k];
        }
        tabs[i]->game_object().get_component<engine::ui::Button>()->add_listener([shown, faces, i] {
            for (std::size_t k = 0; k < shown.size(); ++k) {
                if (shown[k]) shown[k]->set_active(k == i);
                if (faces[k]) faces[k]->color = k == i ? colours::kRewardButton : kIdleTab;
            }
        });
        // Sets the state a press on the first tab would give, since no listener has run yet.
        tabs[i]->color = i == 0 ? colours::kRewardButton : kIdleTab;
        pages[i]->set_active(i == 0);
    }
    day_timer_page(e, menu, *pages[0]);
    calendar_page(e, *pages[1], content);
    wheel_page(e, menu, *pages[2], content);
}

}  // namespace game
