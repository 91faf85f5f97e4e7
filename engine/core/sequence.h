// Timed sequences: C++20 coroutines that run a few steps per frame and wait in between.
//
//   Sequence Door::open_and_close() {
//       animator->set_bool("open", true);
//       co_await wait_seconds(2);          // scaled time: stops while paused
//       co_await wait_real_seconds(0.5);   // unscaled time
//       co_await next_frame();
//       co_await end_of_frame();
//       co_await wait_until([this] { return passengers_seated(); });
//       co_await walk_in();                // another sequence: runs as its own, resumes us at its
//       end
//       co_await wait_for(handle);         // a sequence started earlier ends (at once if it has)
//   }
//
// Contract: start_sequence() runs the body at once up to its first wait. Every wait resumes no
// earlier than the next frame; a wait of t scaled seconds resumes in the first frame in which the
// scaled time since it began is >= t (never while the time scale is 0). Waiting sequences resume
// after every behaviour's update, in the order they were started; end-of-frame waits resume after
// rendering. A sequence belongs to the behaviour that started it: stopping it, or its object
// leaving the active hierarchy, ends it. Ending an outer sequence leaves an inner one it awaits
// running. An exception inside a step ends that sequence only (one error line).
//
// g++ 12 cannot compile co_await inside a braced initialiser list: await into a local first.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/coroutine.h"

namespace engine {

class Behaviour;
class Scheduler;
class Time;

using SequenceId = std::uint64_t;

struct SequenceHandle {
    SequenceId id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

enum class WaitKind : std::uint8_t {
    none,
    next_frame,
    scaled,
    real,
    end_of_frame,
    until,
    sequence
};

struct Wait {
    WaitKind kind = WaitKind::none;
    std::int64_t length = 0;  // ticks, for scaled and real waits
    std::int64_t from = 0;    // clock reading when the wait began
    std::uint64_t frame = 0;  // frame in which the wait began
    bool in_end_of_frame = false;
    std::function<bool()> until;
    SequenceId other = 0;
};

class [[nodiscard]] Sequence {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        Behaviour* owner = nullptr;
        Wait wait;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    ~Sequence();

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return bool(handle_); }

    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    explicit Sequence(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// A wait of one of the simple kinds; the scheduler fills in when it began.
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Sequence::Handle handle);
    void await_resume() const noexcept {}
};

struct Sequence::Awaiter {
    Sequence inner;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Sequence::Handle handle);
    void await_resume() const noexcept {}
};

WaitAwaiter next_frame();
WaitAwaiter wait_seconds(double seconds);
WaitAwaiter wait_real_seconds(double seconds);
WaitAwaiter end_of_frame();
WaitAwaiter wait_until(std::function<bool()> condition);
WaitAwaiter wait_for(SequenceHandle sequence);

// Runs the sequences of every behaviour. Owned by the engine.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the body at once up to its first wait. `label` names the sequence in error lines.
    SequenceHandle start(Behaviour* owner, Sequence sequence, std::string label = {});
    void stop(SequenceHandle handle);
    void stop_owned_by(const Behaviour* owner);
    bool running(SequenceHandle handle) const;
    std::size_t count() const;

    // Frame loop only.
    void resume_waiting();
    void resume_end_of_frame();
    void begin_wait(Sequence::promise_type& promise, Wait wait);
    // Releases the frames of ended sequences; does nothing while a step is running.
    void collect();

private:
    struct Record {
        SequenceId id;
        Sequence::Handle handle;
        std::string label;
        bool stopped = false;
    };
    bool due(const Wait& wait, bool end_of_frame_pass) const;
    void resume(std::size_t index);
    Record* find(SequenceId id);
    const Record* find(SequenceId id) const;

    const Time& time_;
    std::vector<Record> records_;  // start order == id order
    SequenceId next_id_ = 1;
    SequenceId current_ = 0;  // the sequence whose step is running
    bool in_end_of_frame_ = false;
    int depth_ = 0;  // nested resume passes (a step may start sequences)
};

}  // namespace engine
