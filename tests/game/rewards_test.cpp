// The reward features on small fixtures: the calendar, the 24-hour reward, the wheel and the
// ticket-sale display, each with the few objects it switches, on the engine's virtual clock and
// wall clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "game/rewards/DailyRewardManager.h"
#include "game/rewards/DateTimeExtension.h"
#include "game/rewards/Spinner.h"
#include "game/rewards/TicketSale.h"
#include "game/rewards/Timer24hrs.h"

namespace {

using engine::DateTime;
using engine::GameObject;
namespace ui = engine::ui;

// Runs the reward behaviours in a real engine whose wall clock stands at this moment when a test
// begins, and checks what they leave in the store, the log and the objects they switch. Fixtures
// build a behaviour on an inactive object, fill in its fields, and only then activate it and run a
// frame, so that its start finds everything wired. Running frames moves game time and wall clock
// together, while advance_clock jumps the wall clock alone. A later start of the game is imitated
// by a new component on the same store.
constexpr DateTime kNoon{2026, 1, 5, 12, 0, 0};

// Counts matching lines instead of just finding one, so that a test can also catch a warning that
// is repeated or one that should not be there.
std::size_t warnings_with(std::string_view text) {
    std::size_t n = 0;
    for (const auto& line : engine::Log::instance().lines())
        if (line.level == engine::LogLevel::warning && line.text.find(text) != std::string::npos)
            ++n;
    return n;
}

class Rewards : public ::testing::Test {
protected:
    // The member e is built before this body runs, so clearing the log here also drops whatever
    // the engine wrote while starting up.
    Rewards() {
        engine::reset_statics();
        engine::Log::instance().clear();
    }
    // Runs before e is destroyed, so statics such as Spinner::Instance are reset while the engine
    // they may refer to still exists.
    ~Rewards() override { engine::reset_statics(); }

    // Each call makes a separate object holding just this component, so switching one picture or
    // label leaves the others alone.
    template <class T>
    T& component(const std::string& name) {
        return e.create_object(name).add_component<T>();
    }
    // Moves the wall clock without running game time.
    void advance_clock(std::int64_t seconds) { e.wall_clock().advance(seconds); }

    engine::Engine e;
};

// ------------------------------------------------------------------ date-times in the store

TEST_F(Rewards, StoredDateTimesReadBackExactToTheSecond) {
    // Differs from the clock's kNoon in each part except the minute-independent format, so a read
    // that fell back to "now" could not pass for the stored moment.
    const DateTime moment{2027, 2, 28, 23, 59, 58};
    game::DateTimeExtension::SaveDate(e, moment, "SavedDate");
    EXPECT_EQ(e.store().get_string("SavedDate"), "2027-02-28 23:59:58");
    EXPECT_EQ(game::DateTimeExtension::GetSavedDate(e), moment);
    EXPECT_EQ(game::DateTimeExtension::read(e, "SavedDate"), moment);
}

TEST_F(Rewards, AnAbsentOrEmptyDateTimeIsNowWithoutAWarning) {
    EXPECT_EQ(game::DateTimeExtension::GetSavedDate(e), kNoon);
    e.store().set_string("NextRewardTime", "");
    EXPECT_EQ(game::DateTimeExtension::read(e, "NextRewardTime"), kNoon);
    EXPECT_EQ(warnings_with("rewards:"), 0u);
}

TEST_F(Rewards, AnUnreadableDateTimeIsNowWithOneWarningNamingKeyAndText) {
    struct Case {
        const char* text;
        bool as_number;
        const char* shown;
    };
    // The first text has another layout. The second has the right layout but names a day February
    // does not have, so matching the shape is not enough. The third case ignores its text and
    // stores the number 7 under a key that should hold a string.
    for (const Case& c : {Case{"05/01/2026 12:00:00 PM", false, "\"05/01/2026 12:00:00 PM\""},
                          Case{"2026-02-30 10:00:00", false, "\"2026-02-30 10:00:00\""},
                          Case{"", true, "a number"}}) {
        engine::Log::instance().clear();
        if (c.as_number)
            e.store().set_int("SavedDate", 7);
        else
            e.store().set_string("SavedDate", c.text);
        EXPECT_EQ(game::DateTimeExtension::GetSavedDate(e), kNoon) << c.shown;
        EXPECT_EQ(warnings_with("\"SavedDate\" holds " + std::string(c.shown)), 1u) << c.shown;
    }
}

TEST_F(Rewards, TimeLeftPartsAreThoseOfAClockFace) {
    // This is 255909 s. Taking off two whole days leaves 83109 s, which is 23 hours and 309 s, and
    // those are 5 minutes and 9 seconds.
    const game::TimeLeft left{2 * 86400 + 23 * 3600 + 5 * 60 + 9};
    EXPECT_EQ(left.hours(), 23);
    EXPECT_EQ(left.minutes(), 5);
    EXPECT_EQ(left.seconds(), 9);
    EXPECT_EQ(game::TimeLeft{86400}.hours(), 0) << "a whole day is in the days part";
    // The result is the second moment minus the first and keeps its sign, so a moment already past
    // gives a negative total.
    EXPECT_EQ(game::TimeLeft::between(kNoon, kNoon.plus_seconds(-61)).total_seconds, -61);
}

// ------------------------------------------------------------------ the calendar

class Calendar : public Rewards {
protected:
    static constexpr std::int32_t kAmounts[] = {100, 150, 200, 250, 300, 400, 500};

    Calendar() {
        holder = &e.create_object("Calendar");
        // The object stays inactive until start_calendar, because start reads the stored day and
        // sets the pictures and button that are wired below.
        holder->set_active(false);
        calendar = &holder->add_component<game::DailyRewardManager>();
        for (int i = 0; i < 7; ++i) {
            game::DailyRewardDay day;
            day.lockedImage = &component<ui::Image>("locked" + std::to_string(i));
            day.unlockedImage = &component<ui::Image>("unlocked" + std::to_string(i));
            day.claimedImage = &component<ui::Image>("claimed" + std::to_string(i));
            day.rewardAmount = kAmounts[i];
            calendar->days.push_back(day);
        }
        calendar->claimButton = &component<ui::Button>("claimButton");
        calendar->timerText = &component<ui::Text>("timerText");
    }
    // Activating alone is not enough for the checks that follow: the frame is what lets start and
    // the first update run.
    void start_calendar() {
        holder->set_active(true);
        e.frame();
    }
    // "L", "U", "C" for the pictures shown, one group per day: "U C" claimed, "U" claimable.
    std::string row() const {
        std::string out;
        for (const auto& day : calendar->days) {
            if (!out.empty()) out += '|';
            if (day.lockedImage->enabled()) out += 'L';
            if (day.unlockedImage->enabled()) out += 'U';
            if (day.claimedImage->enabled()) out += 'C';
        }
        return out;
    }
    // Goes through the button's event, so the tests also cover the calendar's hook-up to it. It
    // does not look at interactable, which means a claim can be sent while the button is disabled.
    void claim() { calendar->claimButton->on_click.invoke("claimButton"); }

    GameObject* holder = nullptr;
    game::DailyRewardManager* calendar = nullptr;
};

TEST_F(Calendar, FirstStartOffersTheFirstDayAtOnce) {
    start_calendar();
    EXPECT_EQ(calendar->currentDay, 0);
    EXPECT_TRUE(calendar->rewardAvailable);
    EXPECT_EQ(row(), "U|L|L|L|L|L|L");
    EXPECT_TRUE(calendar->claimButton->interactable);
}

TEST_F(Calendar, AClaimPaysStoresTheDayAndItsTimeAndFlushesOnce) {
    e.store().set_int("TotalCash", 40);
    start_calendar();
    // The 40 already in the store plus the first day's 100 make 140, and the next reward is due 24
    // hours after kNoon.
    claim();
    EXPECT_EQ(e.store().get_int("TotalCash"), 140);
    EXPECT_EQ(e.store().get_int("DailyRewardDay"), 1);
    EXPECT_EQ(e.store().get_string("NextRewardTime"), "2026-01-06 12:00:00");
    EXPECT_FALSE(e.store().dirty()) << "cash, day and time reach the file together";
    EXPECT_NE(engine::Log::instance().find("Claimed reward: 100"), engine::Log::npos);
    EXPECT_EQ(row(), "UC|L|L|L|L|L|L");
    EXPECT_FALSE(calendar->claimButton->interactable);

    // The event fires although the button is no longer interactable, so the calendar itself has to
    // turn down the second claim by its own state.
    claim();
    EXPECT_EQ(e.store().get_int("TotalCash"), 140) << "a claimed day pays once";
    EXPECT_EQ(e.store().get_int("DailyRewardDay"), 1);
}

TEST_F(Calendar, TheNextDayOpensTwentyFourHoursAfterAClaim) {
    start_calendar();
    claim();
    e.frame();
    EXPECT_EQ(calendar->timerText->text, "00:00:00") << "a whole day shows no hours";
    advance_clock(1);
    e.frame();
    EXPECT_EQ(calendar->timerText->text, "23:59:59");
    // One second has already passed, so 86398 more leave exactly one of the 86400. The next single
    // second brings the rest to zero, and zero is enough to open the day.
    advance_clock(24 * 3600 - 2);
    e.frame();
    EXPECT_EQ(calendar->timerText->text, "00:00:01");
    EXPECT_FALSE(calendar->rewardAvailable);
    advance_clock(1);
    e.frame();
    EXPECT_TRUE(calendar->rewardAvailable);
    EXPECT_EQ(row(), "UC|U|L|L|L|L|L");
    // The second day pays 150 on top of the first day's 100, hence 250.
    claim();
    EXPECT_EQ(e.store().get_int("TotalCash"), 250);
    EXPECT_EQ(e.store().get_int("DailyRewardDay"), 2);
}

TEST_F(Calendar, TheLastDayRepeats) {
    // Days are counted from 0, so 6 is the seventh and last. Claiming it leaves the stored day at
    // 6, and the two rounds pay 500 each, 1000 in all. While it waits to reopen, the last day
    // shows as locked rather than claimed.
    e.store().set_int("DailyRewardDay", 6);
    start_calendar();
    for (int i = 0; i < 2; ++i) {
        claim();
        EXPECT_EQ(calendar->currentDay, 6);
        EXPECT_EQ(e.store().get_int("DailyRewardDay"), 6);
        EXPECT_EQ(row(), "UC|UC|UC|UC|UC|UC|L");
        advance_clock(24 * 3600);
        e.frame();
        EXPECT_EQ(row(), "UC|UC|UC|UC|UC|UC|U");
    }
    EXPECT_EQ(e.store().get_int("TotalCash"), 1000);
}

TEST_F(Calendar, AStoredDayOutsideTheCalendarIsClampedWithAWarning) {
    struct Case {
        int stored, read;
    };
    // Valid days run from 0 to 6. A negative value goes to the nearest end, 0, and 7, the first
    // one past the end, goes to 6 just as 400 does.
    for (const Case& c : {Case{-2, 0}, Case{7, 6}, Case{400, 6}}) {
        engine::Log::instance().clear();
        engine::Engine fresh;
        e.store().set_int("DailyRewardDay", c.stored);
        calendar->currentDay = -99;
        holder->set_active(false);
        // A fresh calendar on the same days: start runs once per behaviour.
        GameObject& other = e.create_object("Other");
        other.set_active(false);
        auto& second = other.add_component<game::DailyRewardManager>();
        // The second calendar works on the first one's pictures and button, which is why the first
        // one's object was switched off above.
        second.days = calendar->days;
        second.claimButton = calendar->claimButton;
        other.set_active(true);
        e.frame();
        EXPECT_EQ(second.currentDay, c.read) << c.stored;
        EXPECT_EQ(warnings_with("\"DailyRewardDay\" holds " + std::to_string(c.stored)), 1u);
        // Removed before the next round, so that two live calendars never share the same pictures
        // and button.
        e.destroy(other);
        e.frame();
    }
}

// An unreadable time counts as now, which leaves nothing to wait for. Stored day 3 is the fourth,
// worth 250, and the claim replaces the damaged text with a readable time 24 hours on.
TEST_F(Calendar, ADamagedNextTimeOpensTheDayAndTheClaimRewritesIt) {
    e.store().set_int("DailyRewardDay", 3);
    e.store().set_string("NextRewardTime", "6.1.2026 12:00:00");
    start_calendar();
    EXPECT_EQ(warnings_with("\"NextRewardTime\" holds \"6.1.2026 12:00:00\""), 1u);
    EXPECT_TRUE(calendar->rewardAvailable);
    claim();
    EXPECT_EQ(e.store().get_int("TotalCash"), 250);
    EXPECT_EQ(e.store().get_string("NextRewardTime"), "2026-01-06 12:00:00");
}

TEST_F(Calendar, ClockMovedBackShowsOnlyTheHoursPart) {
    start_calendar();
    claim();
    // The claim set the next time one day ahead. Going back two days less a second leaves 3 days
    // less a second, or 259199 s, and the label drops the two whole days.
    advance_clock(-2 * 86400 + 1);
    e.frame();
    EXPECT_EQ(calendar->timerText->text, "23:59:59") << "2 days 23:59:59 are left";
    EXPECT_FALSE(calendar->rewardAvailable);
}

TEST_F(Calendar, UnlockNextDayOpensTheCurrentDayAtOnce) {
    start_calendar();
    claim();
    // The claim has already moved the current day on to the second, so this call opens that day
    // without stepping further and without any time passing.
    calendar->UnlockNextDay();
    EXPECT_EQ(row(), "UC|U|L|L|L|L|L");
    EXPECT_TRUE(calendar->claimButton->interactable);
}

// ------------------------------------------------------------------ the 24-hour reward

class DayTimer : public Rewards {
protected:
    DayTimer() {
        holder = &e.create_object("Timer24hrs");
        holder->set_active(false);
        timer = &holder->add_component<game::Timer24hrs>();
        timer->txt_timer = &component<ui::Text>("txt_timer");
        timer->txt_timer1 = &component<ui::Text>("txt_timer1");
        for (int i = 0; i < 7; ++i) {
            timer->ClaimButton.push_back(&e.create_object("ClaimButton" + std::to_string(i)));
            timer->RewardGet_Image.push_back(
                &e.create_object("RewardGet_Image" + std::to_string(i)));
        }
        timer->Money = &e.create_object("Money");
        // Hidden at first, so that finding it active after a claim proves the claim switched it
        // on.
        timer->Money->set_active(false);
    }
    void open_panel() {
        holder->set_active(true);
        e.frame();
    }
    // The panel as the next start of the menu scene finds it: a fresh timer on the same store.
    void reopen_panel() {
        // The old timer is switched off first, because it and the new one share the same labels,
        // buttons and pictures.
        holder->set_active(false);
        GameObject& next = e.create_object("Timer24hrs");
        next.set_active(false);
        auto& fresh = next.add_component<game::Timer24hrs>();
        fresh.txt_timer = timer->txt_timer;
        fresh.txt_timer1 = timer->txt_timer1;
        fresh.ClaimButton = timer->ClaimButton;
        fresh.RewardGet_Image = timer->RewardGet_Image;
        fresh.Money = timer->Money;
        // Claims hide the buttons, so they are shown again here, and whatever a test then finds
        // hidden was hidden by the fresh timer.
        for (const auto& b : fresh.ClaimButton) b->set_active(true);
        // From here on the members point to the fresh timer. A test that kept its own pointer from
        // before would be looking at the old one.
        holder = &next;
        timer = &fresh;
        open_panel();
    }
    // True only if all buttons are shown, so a false result proves no more than that at least one
    // is hidden.
    bool buttons_shown() const {
        for (const auto& b : timer->ClaimButton)
            if (!b->active_self()) return false;
        return true;
    }

    GameObject* holder = nullptr;
    game::Timer24hrs* timer = nullptr;
};

TEST_F(DayTimer, FirstStartOffersTheRewardAndCountsItOnce) {
    open_panel();
    EXPECT_EQ(timer->txt_timer->text, "Claim Your Reward!!");
    EXPECT_FLOAT_EQ(timer->rewards, 1);
    EXPECT_FLOAT_EQ(e.store().get_float("Rewardscore"), 1);
    // The flag "once" marks the pending reward as already counted. It survives in the store, so
    // the reopened panel finds it and leaves the count at 1.
    EXPECT_EQ(e.store().get_int("once"), 1);
    EXPECT_FLOAT_EQ(e.store().get_float("Rewards"), 1);
    EXPECT_TRUE(buttons_shown());

    reopen_panel();
    EXPECT_FLOAT_EQ(timer->rewards, 1) << "the same pending reward is not counted twice";
}

TEST_F(DayTimer, ClaimsPayTwoHundredTimesTheirNumberUntilTheSeventh) {
    // The n-th claim pays 200 times n up to the seventh, 5600 in total. The two further rounds
    // must add nothing, yet still store a new date and hide the buttons.
    const std::int32_t paid[] = {200, 400, 600, 800, 1000, 1200, 1400, 0, 0};
    std::int32_t cash = 0;
    for (std::int32_t pay : paid) {
        if (timer->ClaimButton.empty()) break;
        open_panel();
        // After the seventh claim there is nothing left to claim, and the panel says so.
        ASSERT_EQ(timer->txt_timer->text,
                  pay ? "Claim Your Reward!!" : "All seven rewards claimed");
        timer->ClaimReward();
        cash += pay;
        EXPECT_EQ(e.store().get_int("TotalCash"), cash) << "claim paying " << pay;
        // The claim clears the flag, and that lets the next due reward be counted when the panel
        // is reopened.
        EXPECT_EQ(e.store().get_int("once"), 0);
        EXPECT_EQ(e.store().get_string("SavedDate"), e.now().plus_seconds(1440 * 60).format());
        EXPECT_EQ(timer->txt_timer->text, "No Reward Yet!!");
        EXPECT_FALSE(buttons_shown());
        advance_clock(1440 * 60);
        reopen_panel();
        // Switched off so that open_panel at the top of the next round only reactivates this
        // timer. The count rises once per reopening: 1 at first plus nine rounds gives the 10
        // checked below.
        holder->set_active(false);
    }
    EXPECT_FLOAT_EQ(e.store().get_float("Rewardscore"), 10) << "the tenth is counted, not paid";
}

TEST_F(DayTimer, TheFirstClaimShowsTheCashEffectAndHidesTheFirstDayPicture) {
    open_panel();
    timer->ClaimReward();
    EXPECT_TRUE(timer->Money->active_self());
    EXPECT_FALSE(timer->RewardGet_Image[0]->active_self());
    EXPECT_TRUE(timer->RewardGet_Image[1]->active_self());
}

TEST_F(DayTimer, TheCountdownShowsPlainPartsAndStopsAtZero) {
    // The moment is 7509 s ahead. Unlike the calendar's label, this one writes its parts without
    // leading zeros.
    game::DateTimeExtension::SaveDate(e, kNoon.plus_seconds(2 * 3600 + 5 * 60 + 9), "SavedDate");
    open_panel();
    EXPECT_EQ(timer->txt_timer->text, "No Reward Yet!!");
    EXPECT_EQ(timer->txt_timer1->text, "2:5:9");
    EXPECT_FALSE(buttons_shown());
    e.run_frames(60);
    EXPECT_EQ(timer->txt_timer1->text, "2:5:8");
    // One second has run off the countdown already, so jumping 7506 s leaves 2. The 60 frames
    // after it take one more and leave the 1 that is expected.
    advance_clock(2 * 3600 + 5 * 60 + 6);
    e.run_frames(60);
    EXPECT_EQ(timer->txt_timer1->text, "0:0:1");
    e.run_frames(60);
    EXPECT_EQ(timer->txt_timer1->text, "0:0:0");
    e.run_frames(180);
    EXPECT_EQ(timer->txt_timer1->text, "0:0:0");
    EXPECT_EQ(timer->txt_timer->text, "No Reward Yet!!") << "offered from the next start on";
    EXPECT_FALSE(buttons_shown());
    reopen_panel();
    EXPECT_EQ(timer->txt_timer->text, "Claim Your Reward!!");
}

TEST_F(DayTimer, AClockThatJumpsPastTheMomentShowsZeroNotNegativeParts) {
    // The jump puts the moment 3570 s into the past. Plain integer division would split that into
    // 0:-59:-30, so the display has to stop at zero.
    game::DateTimeExtension::SaveDate(e, kNoon.plus_seconds(30), "SavedDate");
    open_panel();
    advance_clock(3600);
    e.run_frames(60);
    EXPECT_EQ(timer->txt_timer1->text, "0:0:0");
}

TEST_F(DayTimer, AnUnreadableSavedDateOffersTheRewardAndTheClaimRewritesIt) {
    e.store().set_string("SavedDate", "Monday");
    // The unreadable date makes a reward due, and opening the panel raises the count from 2 to 3.
    // The claim therefore pays 3 times 200.
    e.store().set_float("Rewardscore", 2);
    open_panel();
    EXPECT_EQ(warnings_with("\"SavedDate\" holds \"Monday\""), 1u);
    EXPECT_EQ(timer->txt_timer->text, "Claim Your Reward!!");
    timer->ClaimReward();
    EXPECT_EQ(e.store().get_int("TotalCash"), 600);
    EXPECT_EQ(e.store().get_string("SavedDate"), "2026-01-06 12:00:00");
}

TEST_F(DayTimer, ThePressedDayHidesItsPicture) {
    open_panel();
    // Day names count from 1 and pictures from 0, so "Day3" hides the picture at index 2.
    timer->Claim("Day3");
    e.frame();
    EXPECT_EQ(e.store().get_string("Reward"), "Day3");
    EXPECT_FALSE(timer->RewardGet_Image[2]->active_self());
    EXPECT_TRUE(timer->RewardGet_Image[1]->active_self());
    // There are only seven pictures, so this name matches none of them and must pass without an
    // error in the log.
    timer->Claim("Day8");
    e.frame();
    EXPECT_EQ(engine::Log::instance().find(engine::LogLevel::error, ""), engine::Log::npos);
}

// ------------------------------------------------------------------ the wheel

class Wheel : public Rewards {
protected:
    Wheel() {
        holder = &e.create_object("Wheel");
        holder->set_active(false);
        wheel = &holder->add_component<game::Spinner>();
        // The button sits on the wheel's own object and is not assigned to spinButton, so the
        // wheel has to find it by itself.
        spin_button = &holder->add_component<ui::Button>();
        // The sectors leave 270 to 360 uncovered on purpose of the tests that need a stop without
        // a prize. Neighbours share their border angle, which makes the order of the list matter.
        wheel->rotationRewardRanges = {{0, 90, 100}, {90, 180, 200}, {180, 270, 300}};
        wheel->TotalScore_SW = &component<ui::Text>("TotalScore_SW");
        wheel->RewardAmount_Text = &component<ui::Text>("RewardAmount_Text");
        wheel->WatchAD_btn = &e.create_object("WatchAD_btn");
        wheel->WatchAD_btn->set_active(false);
        wheel->Hand = &e.create_object("Hand");
        wheel->Ting = &component<engine::AudioSource>("Ting");
        wheel->Coins_Sound = &component<engine::AudioSource>("Coins_Sound");
        wheel->Coins = &e.create_object("Coins");
        wheel->Coins->set_active(false);
        wheel->Ting->clip = engine::AudioClip::tone("ting", 1760, 0.3);
        wheel->Coins_Sound->clip = engine::AudioClip::tone("coins", 880, 0.6);
        GameObject& first = e.create_object("Pannels0");
        auto& animator = first.add_component<engine::Animator>();
        animator.add_parameter("SpinMin");
        // Set up as true, while SpinMin is not, so that a wheel which never touched the animator
        // would fail both checks on these parameters.
        animator.add_parameter("SpinZero", true);
        GameObject& second = e.create_object("Pannels1");
        second.set_active(false);
        wheel->Pannels = {&first, &second};
    }
    void start_wheel() {
        holder->set_active(true);
        e.frame();
    }
    float angle() const {
        float z = wheel->transform().local_rotation().euler_degrees().z;
        // The Euler angle can come back negative, while sectors are given from 0 to 360: -90
        // becomes 270.
        return z < 0 ? z + 360 : z;
    }

    GameObject* holder = nullptr;
    game::Spinner* wheel = nullptr;
    ui::Button* spin_button = nullptr;
};

TEST_F(Wheel, AFreshInstallOffersTheFreeSpinOnTheWheelsOwnButton) {
    start_wheel();
    EXPECT_EQ(game::Spinner::Instance.get().get(), wheel);
    EXPECT_EQ(wheel->spinButton.get(), spin_button);
    EXPECT_TRUE(spin_button->interactable);
    EXPECT_TRUE(wheel->Hand->active_self());
    EXPECT_FALSE(wheel->WatchAD_btn->active_self());
    EXPECT_EQ(wheel->TotalScore_SW->text, "$ 0");
}

TEST_F(Wheel, AfterTheFreeSpinTheWheelOffersTheAdvertisementAndItsPanel) {
    e.store().set_int("SpinButtonState", 0);
    start_wheel();
    EXPECT_FALSE(spin_button->interactable);
    EXPECT_FALSE(wheel->Hand->active_self());
    EXPECT_TRUE(wheel->WatchAD_btn->active_self());
    auto* animator = wheel->Pannels[0]->get_component<engine::Animator>();
    EXPECT_TRUE(animator->get_bool("SpinMin"));
    EXPECT_FALSE(animator->get_bool("SpinZero"));
    // The second panel follows about two seconds after the start, at 60 frames a second: not yet
    // after 119 more frames, but there after 121.
    e.run_frames(119);
    EXPECT_FALSE(wheel->Pannels[1]->active_self());
    e.run_frames(2);
    EXPECT_TRUE(wheel->Pannels[1]->active_self());
}

TEST_F(Wheel, UsingTheFreeSpinPutsAwayItsHintAndOffersTheAdvertisementAtOnce) {
    start_wheel();
    ASSERT_TRUE(wheel->Hand->active_self());
    // No frame is run after this call, so the changes checked below must be made by StartSpin
    // itself and not by a later update.
    wheel->StartSpin();
    EXPECT_FALSE(wheel->Hand->active_self());
    EXPECT_FALSE(spin_button->interactable);
    EXPECT_TRUE(wheel->WatchAD_btn->active_self());
}

TEST_F(Wheel, ASpinLastsItsTimeTurnsFastUntilTheEndAndPaysTheSectorItStopsIn) {
    start_wheel();
    wheel->StartSpin();
    EXPECT_FALSE(spin_button->interactable);
    EXPECT_TRUE(wheel->WatchAD_btn->active_self());
    // The fallback of 7 tells a stored 0 from a missing key, which would otherwise read the same.
    EXPECT_EQ(e.store().get_int("SpinButtonState", 7), 0);
    EXPECT_EQ(e.store().get_int("Spin"), 1);
    ASSERT_GE(wheel->stopTime, 3.0f);
    ASSERT_LE(wheel->stopTime, 5.0f);
    ASSERT_GE(wheel->currentSpinSpeed, 200.0f);
    ASSERT_LE(wheel->currentSpinSpeed, 500.0f);

    int frames = 0;
    float slowest = 1e9f;
    // The longest spin is 5 s, or 300 frames. The limit of 600 makes a wheel that never stops fail
    // the test instead of hanging it.
    while (wheel->isSpinning && frames < 600) {
        e.frame();
        ++frames;
        // Sampled only while the wheel still turns, so the speed it is left with after stopping
        // does not count.
        if (wheel->isSpinning) slowest = std::min(slowest, wheel->currentSpinSpeed);
    }
    EXPECT_FALSE(wheel->isSpinning);
    // The end can only be noticed on a frame, so the count may miss the drawn time by about one
    // frame.
    EXPECT_NEAR(frames / 60.0, wheel->stopTime, 1.5 / 60);
    EXPECT_GE(slowest, 200.0f) << "eases toward minSpinSpeed, never below";

    const float stopped = angle();
    // Worked out from the resting angle apart from the wheel's own lookup. An angle on a border
    // goes to the lower sector, and beyond 270 there is no prize.
    const std::int32_t prize = stopped <= 90    ? 100
                               : stopped <= 180 ? 200
                               : stopped <= 270 ? 300
                                                : 0;
    EXPECT_EQ(wheel->RewardAmount_Text->text, std::to_string(prize)) << "at " << stopped;
    EXPECT_EQ(e.store().get_int("TotalCash"), prize);
    EXPECT_TRUE(wheel->Coins->active_self());
    EXPECT_TRUE(wheel->Coins_Sound->is_playing());
    EXPECT_FALSE(e.store().dirty());
    // The payment itself writes the label without the dollar sign, so the form with it appears
    // only after another update.
    e.frame();
    EXPECT_EQ(wheel->TotalScore_SW->text, "$ " + std::to_string(prize));
}

TEST_F(Wheel, TheFirstSectorWinsAtABorderAndNoSectorPaysNothingSilently) {
    struct Case {
        float angle;
        std::int32_t prize;
        bool ting;
    };
    start_wheel();
    for (const Case& c :
         {Case{0, 100, true}, Case{90, 100, true}, Case{90.001f, 200, true}, Case{180, 200, true},
          Case{270, 300, true}, Case{270.5f, 0, false}, Case{359.9f, 0, false}}) {
        // Silenced before each lookup, because a sound still playing from the previous angle would
        // look like a hit for this one.
        wheel->Ting->stop();
        EXPECT_EQ(wheel->GetRewardForRotation(c.angle), c.prize) << c.angle;
        EXPECT_EQ(wheel->Ting->is_playing(), c.ting) << c.angle;
    }
}

TEST_F(Wheel, AZeroPrizeIsPaidTheSameWay) {
    start_wheel();
    wheel->AddRewardToScore(0);
    EXPECT_EQ(wheel->TotalScore_SW->text, "0");
    EXPECT_TRUE(wheel->Coins->active_self());
    EXPECT_TRUE(wheel->Coins_Sound->is_playing());
}

TEST_F(Wheel, PressingSpinWhileTheWheelTurnsChangesNothing) {
    start_wheel();
    wheel->StartSpin();
    const float speed = wheel->currentSpinSpeed, stop = wheel->stopTime;
    e.run_frames(10);
    // Taken after ten frames, when it is no longer zero, so a second start that reset the spin
    // would show. The speed from before those frames still holds, since slowing down has not
    // begun.
    const float elapsed = wheel->elapsedTime;
    wheel->StartSpin();
    EXPECT_FLOAT_EQ(wheel->stopTime, stop);
    EXPECT_FLOAT_EQ(wheel->elapsedTime, elapsed);
    EXPECT_FLOAT_EQ(wheel->currentSpinSpeed, speed);
}

TEST_F(Wheel, AZeroSlowDownTimeEndsAtFullSpeedOnTime) {
    wheel->decelerationTime = 0;
    // Equal limits take the chance out of the draw: 60 degrees a second for one second must end
    // near 60 degrees after about 60 frames. Each frame turns one degree, which the tolerances
    // allow for.
    wheel->minSpinSpeed = wheel->maxSpinSpeed = 60;
    wheel->minTime = wheel->maxTime = 1;
    start_wheel();
    wheel->StartSpin();
    int frames = 0;
    while (wheel->isSpinning && frames < 600) {
        EXPECT_FLOAT_EQ(wheel->currentSpinSpeed, 60) << "no easing, and no division by zero";
        e.frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 1);
    EXPECT_NEAR(angle(), 60, 1.5);
}

TEST_F(Wheel, AWheelThatSlowsToAStandstillEndsEarly) {
    wheel->minSpinSpeed = 0;
    wheel->maxSpinSpeed = 100;
    // The drawn time is fixed at 60 s, yet the wheel has to be at rest after 59 s. Only its
    // falling speed can have ended the spin, not the clock.
    wheel->minTime = wheel->maxTime = 60;
    wheel->decelerationTime = 59.5f;
    start_wheel();
    wheel->StartSpin();
    e.run_frames(60 * 59);
    EXPECT_FALSE(wheel->isSpinning) << "stopped at 0.1 degrees per second";
    EXPECT_LT(wheel->elapsedTime, 59.5f);
}

// ------------------------------------------------------------------ the ticket-sale display

class CountingDisplay : public game::TicketSale {
public:
    int ends = 0;

protected:
    // Takes the place of the base class's ending and does not call it, so a test sees how often
    // the end is reached and nothing else happens.
    void end_call() override { ++ends; }
};

class TicketDisplay : public Rewards {
protected:
    void open(int pictures) {
        GameObject& panel = e.create_object("Ticket_Panel");
        panel.set_active(false);
        display = &panel.add_component<CountingDisplay>();
        for (int i = 0; i < pictures; ++i) {
            GameObject& picture = e.create_object("Seat" + std::to_string(i), &panel);
            // Pictures start hidden, so each one that shown() counts was switched on by the
            // display.
            picture.set_active(false);
            display->images.push_back(&picture);
        }
        display->activeImagesText = &component<ui::Text>("activeImagesText");
        display->timerText = &component<ui::Text>("timerText");
        panel.set_active(true);
        e.frame();
    }
    int shown() const {
        int n = 0;
        for (const auto& p : display->images) n += p->active_self();
        return n;
    }
    CountingDisplay* display = nullptr;
};

TEST_F(TicketDisplay, CountsDownEightSecondsAndEndsOnce) {
    open(20);
    EXPECT_EQ(display->timerText->text, "00:00:08");
    e.run_frames(60);
    // The label falls by one per 60 frames, and the end is reported when it arrives at zero, 8 s
    // after the start.
    EXPECT_EQ(display->timerText->text, "00:00:07");
    e.run_frames(6 * 60);
    EXPECT_EQ(display->timerText->text, "00:00:01");
    EXPECT_EQ(display->ends, 0);
    e.run_frames(60);
    EXPECT_EQ(display->timerText->text, "00:00:00");
    EXPECT_EQ(display->ends, 1);
    e.run_frames(600);
    EXPECT_EQ(display->ends, 1);
}

TEST_F(TicketDisplay, ShowsThreeToTenDistinctPicturesWithinThreeSeconds) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // Seeded before open, because the display draws its number of pictures when it starts.
        // Several seeds try several draws.
        e.random().seed(seed);
        open(20);
        EXPECT_EQ(shown(), 1) << "the first at once";
        e.run_frames(3 * 60 + 1);
        const int n = shown();
        EXPECT_GE(n, 3);
        EXPECT_LE(n, 10);
        // The display counts its activations, while shown() counts pictures that are on. The two
        // agree only if no picture was picked twice.
        EXPECT_EQ(display->activeImageCount, n) << "distinct pictures";
        EXPECT_EQ(display->activeImagesText->text, std::to_string(n) + " Sold");
        e.run_frames(60);
        EXPECT_EQ(shown(), n);
        EXPECT_NE(engine::Log::instance().find(std::to_string(n) + " images activated."),
                  engine::Log::npos);
        e.destroy(display->game_object());
        e.frame();
    }
}

TEST_F(TicketDisplay, FewerPicturesThanDrawnShowsThemAllSpreadOverTheDuration) {
    display = nullptr;
    e.random().seed(3);
    // At least three pictures are wanted but two exist, so the number is cut to two. The spacing
    // follows from the reduced number: 3 s divided by 2 is 90 frames.
    open(2);
    EXPECT_EQ(shown(), 1);
    e.run_frames(89);
    EXPECT_EQ(shown(), 1) << "3 s over 2 pictures: 1.5 s apart";
    e.run_frames(2);
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(display->activeImagesText->text, "2 Sold");
}

TEST_F(TicketDisplay, NoPicturesStillEndsAfterEightSeconds) {
    // With no pictures there is no spacing to work out, and the countdown must still run to its
    // end without them.
    open(0);
    e.run_frames(8 * 60 + 1);
    EXPECT_EQ(display->activeImageCount, 0);
    EXPECT_EQ(display->ends, 1);
    EXPECT_NE(engine::Log::instance().find("0 images activated."), engine::Log::npos);
    EXPECT_EQ(engine::Log::instance().find(engine::LogLevel::error, ""), engine::Log::npos);
}

}  // namespace
