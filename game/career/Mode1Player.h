// The city bus behaviour, on every bus beside the vehicle kit's controller and physics body. It
// reacts to what the bus drives into (Mode1Player.cpp: checkpoints, barriers, announcements,
// torque zones, the toll plaza, the level-2 traffic cutscene, warnings), boards passengers at the
// stop or at the start of a level (Mode1Player_boarding.cpp, the skips in Mode1Player_skips.cpp)
// and lets them off at the drop-off point (Mode1Player_completion.cpp, with the award).
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/statics.h"

namespace game {

class Mode1Gameplay;
struct BoardingPlan;
struct CompletionPlan;

class Mode1Player : public engine::Behaviour {
public:
    static inline engine::Static<engine::Ref<Mode1Player>> instance{nullptr};
    // Which of the two stops of LevelNO 6 the bus reached last; kept for the whole process.
    static inline engine::Static<bool> Pick1L8{false};
    static inline engine::Static<bool> Pick2L8{false};

    engine::Ref<Mode1Gameplay> gameplay;
    float transitionDuration = 2;
    static constexpr int kCheckpointCash = 50;  // paid by each checkpoint
    int a = 0;                                  // checkpoints passed in this level
    engine::SequenceHandle activeCoroutine;
    bool isCoroutineRunning = false;
    std::vector<engine::SequenceHandle> boardingSteps;

    void awake() override;
    void start() override;
    void trigger_enter(const engine::Contact& contact) override;
    void collision_enter(const engine::Contact& contact) override;

    // Boarding.
    void StartMyCoroutines();
    void StopMyCoroutines();
    engine::Sequence WaitIfRunning(float seconds);
    // Awaits `step` as part of the running boarding: StopMyCoroutines stops it with the boarding.
    engine::WaitAwaiter BoardingStep(engine::Sequence step);
    engine::Sequence PickPassengerL1();
    engine::Sequence PickPassengerL3();
    engine::Sequence PickPassengersL2();
    engine::Sequence PickPassengersL4();
    engine::Sequence PickPassengersL5();
    engine::Sequence PickPassengersL10();
    engine::Sequence PickPassengers1L8();
    engine::Sequence PickPassengers2L8();
    engine::Sequence StartL6();
    engine::Sequence StartL7();
    engine::Sequence StartL9();
    void SkipPassengerL1();
    void SkipPassengerL2();
    void SkipPassengerL3();
    void SkipPassengerL4();
    void SkipPassengerL5();
    void SkipPassengerL6();
    void SkipPassengerL7();
    void SkipPassengerL8_1();
    void SkipPassengerL8_2();
    void SkipPassengerL9();
    void SkipPassengerL10();
    // The skip of the current level (both stops' in LevelNO 6, as the flags say).
    void skip_current_level();

    // Completion.
    engine::Sequence CompL1();
    engine::Sequence CompL2();
    engine::Sequence CompL3();
    engine::Sequence CompL4();
    engine::Sequence CompL5();
    engine::Sequence CompL6();
    engine::Sequence CompL7();
    engine::Sequence CompL8();

    // Glides the bus from its pose onto `target` over transitionDuration, then snaps to it.
    engine::Sequence Glide(engine::GameObject& target);

private:
    Mode1Gameplay& game() const;
    void stop_the_bus();
    void checkpoint(engine::GameObject& trigger);
    // The drop-off trigger of LevelNO `level_no` (met in whichever level the bus is in).
    void drop_off(int level_no, engine::GameObject& trigger);
    engine::Sequence traffic_cutscene();
    engine::Sequence warning();
    engine::Sequence boarding_at_stop(const BoardingPlan& plan);
    engine::Sequence boarding_at_start(const BoardingPlan& plan);
    void skip(int level_no, int stop);
    engine::Sequence completion(CompletionPlan plan);
    void award(bool hide_rain);
    engine::Sequence celebration(int checkpoint_cash, int level_cash, int total_cash);

    double started_ = 0;  // scaled seconds at the level's start
};

}  // namespace game
