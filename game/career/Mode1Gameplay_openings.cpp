// The level openings of the city levels (LevelNO 0, 1, 3 and 6, as the level table says) and
// their stops. Every wait of an opening is a WaitIfRunning step, which ends early when the
// opening is stopped.
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/career/Mode1Gameplay.h"
#include "game/career/career_levels.h"
#include "game/core/analytics_events.h"
#include "game/core/bus_handling.h"
#include "game/core/scene_objects.h"
#include "kit/analytics/analytics.h"

namespace game {

namespace {

// %g drops trailing zeros: a wait of 2 is logged as "2" and one of 1.5 as "1.5".
std::string seconds_text(float seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(seconds));
    return buf;
}

// The two engine calls of the level-1 intro go to the kit without asking whether it is there.
kit::VehicleController& vehicle_of_the_intro() {
    kit::VehicleController* v = bus::active_vehicle();
    if (!v)
        throw engine::MissingReference("missing reference: the vehicle kit has no active vehicle");
    return *v;
}

}  // namespace

// Runs the opening that the level's row points to; a level without a row or an opening gets only a
// warning. A running opening is stopped first, as two at once would switch the same objects and
// share one flag.
void Mode1Gameplay::StartMyCoroutines() {
    int n = level_no();
    engine::log_info("LevelNO: " + std::to_string(n));
    if (activeCoroutine) {
        engine::log_info("Stopping previous coroutine.");
        stop_sequence(activeCoroutine);
        activeCoroutine = {};
    }
    const career::CareerLevel* level = career::career_level(n);
    if (!level || !level->opening.sequence) {
        engine::log_warning("LevelNO not matched: " + std::to_string(n));
    } else {
        const career::Opening& opening = level->opening;
        engine::log_info(opening.message);
        // Running before the first step: the opening's first wait must see it.
        isCoroutineRunning = true;
        activeCoroutine = start_sequence((this->*opening.sequence)(), opening.name);
    }
    isCoroutineRunning = sequence_running(activeCoroutine);
}

void Mode1Gameplay::StopMyCoroutines() {
    if (activeCoroutine) {
        stop_sequence(activeCoroutine);
        activeCoroutine = {};
    }
    isCoroutineRunning = false;
}

// Counts scaled game time in whole ticks and looks at the flag before each frame, so clearing it
// ends the wait at the next pass. A length of zero or less waits for no frame.
engine::Sequence Mode1Gameplay::WaitIfRunning(float seconds) {
    engine::log_info("Wait started for: " + seconds_text(seconds) + "seconds");
    const std::int64_t length = engine::seconds_to_ticks(seconds);
    std::int64_t elapsed = 0;
    while (elapsed < length) {
        if (!isCoroutineRunning) {
            engine::log_info("Coroutine stopped early!");
            co_return;
        }
        elapsed += engine().time().scaled_delta_ticks();
        co_await engine::next_frame();
    }
    engine::log_info("Wait completed successfully.");
}

// Lasts 25 seconds: the skip button comes at 2, the door opens at 7, Start_Person1 appears at 20,
// the timeline gives way to the bus at 23 and the driving panels follow at 25.
engine::Sequence Mode1Gameplay::StartL1() {
    co_await WaitIfRunning(2);
    Skip_Cutscene_Btn->set_active(true);
    co_await WaitIfRunning(5);
    bus::set_interpolation(true);
    set_anim(*Start_Person, "watch", true);
    set_door(of_bus(Bus_Door), true);
    co_await WaitIfRunning(13);
    Start_Person1->set_active(true);
    co_await WaitIfRunning(3);
    TimeLineL1->set_active(false);
    instruction_panels->set_active(false);
    set_door(of_bus(Bus_Door), false);
    vehicle_of_the_intro().kill_or_start_engine();
    play(Enginestart_Sound);
    Start_Person1->set_active(false);
    of_bus(Cam1L1).set_active(true);
    bus::driving_camera(*Rcc_Cam).set_enabled(true);
    co_await WaitIfRunning(2);
    of_bus(Bus_Driver).set_active(true);
    Control_panel->set_active(true);
    Race_Panel->set_active(true);
    Skip_Cutscene_Btn->set_active(false);
}

// The black panel is up from second 10 to 12. The panel, the timeline and the camera then change
// in the same frame, as no wait lies between them.
engine::Sequence Mode1Gameplay::StartL3() {
    co_await WaitIfRunning(2);
    Skip_Cutscene_Btn->set_active(true);
    TimeLineL3->set_active(true);
    bus::driving_camera(*Rcc_Cam).set_enabled(false);
    co_await WaitIfRunning(8);
    Black_Panel->set_active(true);
    co_await WaitIfRunning(2);
    Black_Panel->set_active(false);
    TimeLineL3->set_active(false);
    bus::driving_camera(*Rcc_Cam).set_enabled(true);
    Engine_Button1->set_active(true);
    Skip_Cutscene_Btn->set_active(false);
}

// Hands over at 12 seconds. The whole Rcc_Cam object is switched on here, where StartL3 only
// enables its driving camera.
engine::Sequence Mode1Gameplay::StartL5() {
    co_await WaitIfRunning(2);
    Skip_Cutscene_Btn->set_active(true);
    co_await WaitIfRunning(10);
    TimeLineL5->set_active(false);
    Rcc_Cam->set_active(true);
    Engine_Button1->set_active(true);
    Skip_Cutscene_Btn->set_active(false);
}

// The same shape as StartL5 with a longer film: 2 and 18 seconds, so the hand-over comes at 20.
engine::Sequence Mode1Gameplay::StartL8() {
    co_await WaitIfRunning(2);
    Skip_Cutscene_Btn->set_active(true);
    co_await WaitIfRunning(18);
    TimeLineL8->set_active(false);
    Rcc_Cam->set_active(true);
    Engine_Button1->set_active(true);
    Skip_Cutscene_Btn->set_active(false);
}

// The opening is stopped before its stop method runs; otherwise a later step could still change
// the end state. A level with no stop method has its opening stopped but logs no event.
void Mode1Gameplay::Stop_Cutscene() {
    StopMyCoroutines();
    const career::CareerLevel* level = career::career_level(level_no());
    if (!level || !level->opening.stop) return;
    kit::log_event(engine(), level->opening.stop_event);
    (this->*level->opening.stop)();
}

// Sets at once what StartL1 reaches through its waits. The engine comes last: finding the vehicle
// can throw, and by then the views and panels are in place.
void Mode1Gameplay::StopL1() {
    play(Enginestart_Sound);
    Start_Person1->set_active(false);
    of_bus(Cam1L1).set_active(true);
    bus::driving_camera(*Rcc_Cam).set_enabled(true);
    of_bus(Bus_Driver).set_active(true);
    Control_panel->set_active(true);
    Race_Panel->set_active(true);
    TimeLineL1->set_active(false);
    for (const auto& panel : Lvl1Panel) panel->set_active(false);
    vehicle_of_the_intro().start_engine();
}

// The skip can fall in the two seconds when the black panel is up, so the panel is cleared here
// too.
void Mode1Gameplay::StopL3() {
    Black_Panel->set_active(false);
    TimeLineL3->set_active(false);
    bus::driving_camera(*Rcc_Cam).set_enabled(true);
    Engine_Button1->set_active(true);
}

// The timeline comes from the level's row, which is read without a check: Stop_Cutscene has
// already found it. A row that names this method must name a timeline too.
void Mode1Gameplay::StopFilmedOpening() {
    (this->*career::career_level(level_no())->start.timeline)->set_active(false);
    Rcc_Cam->set_active(true);
    Engine_Button1->set_active(true);
}

}  // namespace game
