/*
 * Runs coroutines as timed sequences. Scheduler::start moves the coroutine frame out of its
 * Sequence into a Record and runs the first step; a co_await that has to wait stores a Wait in the
 * promise through begin_wait and suspends. resume_waiting and resume_end_of_frame walk the
 * records, ask due about each stored Wait and resume the ready ones. Stopping or finishing only
 * marks a record, and collect destroys the marked frames once no step is running.
 */
#include "engine/core/sequence.h"

#include <algorithm>

#include "engine/core/guard.h"
#include "engine/core/time.h"

namespace engine {

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        // Frees the frame still held here, which would leak once the handle is overwritten.
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    // A started or moved-from Sequence holds no handle, so a frame that a scheduler record now
    // owns is not destroyed twice.
    if (handle_) handle_.destroy();
}

Sequence::Awaiter Sequence::operator co_await() && {
    return Awaiter{std::move(*this)};
}

bool WaitAwaiter::await_suspend(Sequence::Handle handle) {
    Scheduler& scheduler = *handle.promise().scheduler;
    // Returning false resumes the caller at once, so waiting for an ended sequence, or for the
    // empty id 0, costs no frame.
    if (wait.kind == WaitKind::sequence && !scheduler.running({wait.other})) return false;
    scheduler.begin_wait(handle.promise(), std::move(wait));
    return true;
}

bool Sequence::Awaiter::await_suspend(Sequence::Handle handle) {
    auto& promise = handle.promise();
    Scheduler& scheduler = *promise.scheduler;
    // Runs the first step of inner nested within the caller's step. Sharing the owner lets
    // stop_owned_by end both.
    SequenceHandle started = scheduler.start(promise.owner, std::move(inner));
    // inner may have run to its end without waiting; the caller then goes on in the same step.
    if (!scheduler.running(started)) return false;
    Wait wait;
    wait.kind = WaitKind::sequence;
    wait.other = started.id;
    scheduler.begin_wait(promise, std::move(wait));
    return true;
}

namespace {
WaitAwaiter make_wait(WaitKind kind, double seconds = 0, std::function<bool()> until = {}) {
    WaitAwaiter awaiter;
    awaiter.wait.kind = kind;
    // wait_seconds(2) gives 1200000 ticks, which 120 frames of 10000 ticks reach exactly.
    awaiter.wait.length = seconds_to_ticks(seconds);
    awaiter.wait.until = std::move(until);
    return awaiter;
}
}  // namespace

WaitAwaiter next_frame() {
    return make_wait(WaitKind::next_frame);
}
WaitAwaiter wait_seconds(double seconds) {
    return make_wait(WaitKind::scaled, seconds);
}
WaitAwaiter wait_real_seconds(double seconds) {
    return make_wait(WaitKind::real, seconds);
}
WaitAwaiter end_of_frame() {
    return make_wait(WaitKind::end_of_frame);
}
WaitAwaiter wait_until(std::function<bool()> condition) {
    return make_wait(WaitKind::until, 0, std::move(condition));
}
WaitAwaiter wait_for(SequenceHandle sequence) {
    WaitAwaiter awaiter = make_wait(WaitKind::sequence);
    awaiter.wait.other = sequence.id;
    return awaiter;
}

Scheduler::~Scheduler() {
    for (Record& r : records_) r.handle.destroy();
}

SequenceHandle Scheduler::start(Behaviour* owner, Sequence sequence, std::string label) {
    if (!sequence) return {};
    Sequence::Handle handle = sequence.release();
    // Must be set before the first resume, because the awaiters read scheduler and owner from the
    // promise.
    handle.promise().scheduler = this;
    handle.promise().owner = owner;
    // A sequence started without a label during another's step takes over that one's label for
    // error lines.
    if (label.empty() && current_) {
        if (const Record* outer = find(current_)) label = outer->label;
    }
    // Ids only grow and records are appended, which keeps records_ sorted for find.
    SequenceId id = next_id_++;
    records_.push_back(Record{id, handle, std::move(label)});
    resume(records_.size() - 1);
    return {id};
}

void Scheduler::begin_wait(Sequence::promise_type& promise, Wait wait) {
    wait.frame = time_.frame_count();
    wait.in_end_of_frame = in_end_of_frame_;
    wait.from = wait.kind == WaitKind::real ? time_.unscaled_ticks() : time_.scaled_ticks();
    promise.wait = std::move(wait);
}

Scheduler::Record* Scheduler::find(SequenceId id) {
    auto it = std::lower_bound(records_.begin(), records_.end(), id,
                               [](const Record& r, SequenceId key) { return r.id < key; });
    return it != records_.end() && it->id == id ? &*it : nullptr;
}

const Scheduler::Record* Scheduler::find(SequenceId id) const {
    return const_cast<Scheduler*>(this)->find(id);
}

void Scheduler::stop(SequenceHandle handle) {
    // Only marks the record, since a sequence may stop itself: its frame must outlive the running
    // step, which goes on to its next suspension.
    if (Record* r = find(handle.id)) r->stopped = true;
}

void Scheduler::stop_owned_by(const Behaviour* owner) {
    for (Record& r : records_)
        if (r.handle.promise().owner == owner) r.stopped = true;
}

bool Scheduler::running(SequenceHandle handle) const {
    const Record* r = find(handle.id);
    return r && !r->stopped;
}

std::size_t Scheduler::count() const {
    return std::count_if(records_.begin(), records_.end(),
                         [](const Record& r) { return !r.stopped; });
}

bool Scheduler::due(const Wait& wait, bool end_of_frame_pass) const {
    if ((wait.kind == WaitKind::end_of_frame) != end_of_frame_pass) return false;
    // Steps may append records that the running loop still reaches; this test holds their timed
    // waits for a later frame, even wait_seconds(0).
    bool later_frame = time_.frame_count() > wait.frame;
    switch (wait.kind) {
        case WaitKind::none:
            return false;
        case WaitKind::next_frame:
            return later_frame;
        case WaitKind::scaled:
            return later_frame && time_.scaled_ticks() - wait.from >= wait.length;
        case WaitKind::real:
            return later_frame && time_.unscaled_ticks() - wait.from >= wait.length;
        case WaitKind::end_of_frame:
            // A wait begun before the end-of-frame pass is due in that same frame; one begun
            // during the pass is held for a later frame.
            return later_frame || !wait.in_end_of_frame;
        case WaitKind::until:
            // The frame test comes first, so the condition is not called in the frame in which the
            // wait began.
            return later_frame && wait.until();
        case WaitKind::sequence:
            // An awaited inner sequence sits after its outer one in records_, so if it ends during
            // resume_waiting the outer one resumes in the next such pass.
            return !running({wait.other});
    }
    return false;
}

void Scheduler::resume(std::size_t index) {
    Record& record = records_[index];
    SequenceId id = record.id;
    Sequence::Handle handle = record.handle;
    // Steps nest: if sequence 1 starts sequence 2, current_ goes from 1 to 2 and back to 1.
    SequenceId outer = std::exchange(current_, id);
    // Keeps collect from erasing records and frames that this step still uses.
    ++depth_;
    handle.resume();
    --depth_;
    current_ = outer;
    // The step may have started sequences: `record` may have moved.
    Record* after = find(id);
    // final_suspend suspends, so the promise of a finished body can still be read here.
    if (handle.promise().error) {
        report_failure("sequence " + after->label, handle.promise().error);
        after->stopped = true;
    } else if (handle.done()) {
        after->stopped = true;
    }
}

void Scheduler::collect() {
    if (depth_ > 0) return;
    // Stable, because the binary search in find and the resume order both rely on ascending ids.
    auto finished = std::stable_partition(records_.begin(), records_.end(),
                                          [](const Record& r) { return !r.stopped; });
    for (auto it = finished; it != records_.end(); ++it) it->handle.destroy();
    records_.erase(finished, records_.end());
}

void Scheduler::resume_waiting() {
    for (std::size_t i = 0; i < records_.size(); ++i) {
        Record& r = records_[i];
        if (r.stopped) continue;
        bool is_due = false;
        std::exception_ptr error;
        try {
            // An until condition runs here outside its coroutine, so what it throws never reaches
            // unhandled_exception and has to be caught in this loop.
            is_due = due(r.handle.promise().wait, false);
        } catch (...) {
            error = std::current_exception();
        }
        if (error) {
            // Indexes again instead of using r, because the condition may have started sequences
            // and moved the records.
            report_failure("sequence " + records_[i].label, error);
            records_[i].stopped = true;
        } else if (is_due) {
            resume(i);
        }
    }
    collect();
}

void Scheduler::resume_end_of_frame() {
    in_end_of_frame_ = true;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        // Needs no try block: in this pass due returns before it would call an until condition.
        if (!records_[i].stopped && due(records_[i].handle.promise().wait, true)) resume(i);
    }
    in_end_of_frame_ = false;
    collect();
}

}  // namespace engine
