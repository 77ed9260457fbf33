#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Frame times are float steps, each up to 2^-24 of itself off its nominal value (1/50 s lies
// below), and the clock sums them: a wait of exactly n steps may find the clock short by as much
// as the wait times that, which over a minute is more than a fixed allowance. The slack grows
// with the wait, and stays far below any frame.
double WakeSlack(double seconds) {
    constexpr double kFixed = 1e-6;
    constexpr double kPerSecond = 2.0 / 16777216.0;  // twice the float step's worst rounding
    return kFixed + std::max(seconds, 0.0) * kPerSecond;
}

// States are made in batches, both lists with room for all of them: a routine started, or
// restarting itself, in the middle of play allocates nothing (its frame comes from FramePool).
constexpr std::size_t kStateBatch = 16;
}  // namespace

coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent && !p.state->stopped) return p.parent;
    p.state->finished = true;
    return coro::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    const char* what = "unknown exception";
    std::exception_ptr error = std::current_exception();
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
        if (state && state->ownerComponent)
            LogCallbackFault(*state->ownerComponent, "routine", what);
    } catch (...) {
        if (state && state->ownerComponent)
            LogCallbackFault(*state->ownerComponent, "routine", what);
    }
    // The whole chain ends: an awaiting routine does not go on past a failed one.
    if (state) state->stopped = true;
}

SecondsWait SecondsWait::From(float seconds) {
    return {.wakeTime = Time::time + static_cast<double>(seconds) - WakeSlack(seconds),
            .waitFrame = Time::frameCount};
}

bool SecondsWait::Due() const {
    return waitFrame < Time::frameCount && Time::time >= wakeTime;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineState& s = *h.promise().state;
    s.leaf = h;
    s.wait = RoutineState::Wait::Time;
    const SecondsWait wait = SecondsWait::From(seconds);
    s.wakeTime = wait.wakeTime;
    s.waitFrame = wait.waitFrame;
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineState& s = *h.promise().state;
    s.leaf = h;
    s.wait = RoutineState::Wait::EndOfFrame;
    s.waitFrame = Time::frameCount;
}

RoutineScheduler::RoutineScheduler() {
    AddSpares();
}

void RoutineScheduler::AddSpares() {
    owned_ += kStateBatch;
    states_.reserve(owned_);
    spare_.reserve(owned_);
    for (std::size_t i = 0; i < kStateBatch; ++i)
        spare_.push_back(std::make_unique<RoutineState>());
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : states_) {
        if (s->root && !s->executing) s->root.destroy();
    }
}

RoutineId RoutineScheduler::Start(Component& owner, Routine&& routine) {
    Routine::Handle root = routine.release();
    if (!root) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        Log::Line("cannot start a routine on inactive object " + owner.gameObject().name);
        root.destroy();
        return {};
    }
    if (spare_.empty()) AddSpares();
    std::unique_ptr<RoutineState> state = std::move(spare_.back());
    spare_.pop_back();
    *state = RoutineState{};
    state->id = RoutineId{nextId_++};
    state->owner = owner.handle();
    state->ownerComponent = &owner;
    state->root = root;
    state->leaf = root;
    root.promise().state = state.get();
    RoutineState& s = *state;
    states_.push_back(std::move(state));
    Resume(s);
    if (resumeDepth_ == 0) Reap();
    return s.finished || s.stopped ? RoutineId{} : s.id;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& s : states_) {
        if (s->id == id) s->stopped = true;
    }
    if (resumeDepth_ == 0) Reap();
}

void RoutineScheduler::StopAll(Handle owner) {
    bool any = false;
    for (auto& s : states_) {
        if (s->owner == owner) {
            s->stopped = true;
            any = true;
        }
    }
    if (any && resumeDepth_ == 0) Reap();
}

void RoutineScheduler::Resume(RoutineState& s) {
    if (s.stopped || s.finished) return;
    if (!Registry::Alive(s.owner)) {
        s.stopped = true;
        return;
    }
    s.wait = RoutineState::Wait::None;
    s.executing = true;
    ++resumeDepth_;
    s.leaf.resume();
    --resumeDepth_;
    s.executing = false;
}

void RoutineScheduler::RunTimed() {
    const std::uint64_t frame = Time::frameCount;
    const double now = Time::time;
    const std::size_t count = states_.size();  // routines started on the way wait their turn
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& s = *states_[i];
        // SecondsWait::Due, with the frame's clock read once.
        if (s.wait == RoutineState::Wait::Time && s.waitFrame < frame && now >= s.wakeTime)
            Resume(s);
    }
    Reap();
}

void RoutineScheduler::RunEndOfFrame() {
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& s = *states_[i];
        if (s.wait == RoutineState::Wait::EndOfFrame && s.waitFrame <= Time::frameCount) Resume(s);
    }
    Reap();
}

void RoutineScheduler::Reap() {
    // Stable compaction that keeps the finished states for reuse.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < states_.size(); ++i) {
        std::unique_ptr<RoutineState>& s = states_[i];
        if (!s->executing && (s->finished || s->stopped)) {
            s->root.destroy();
            spare_.push_back(std::move(s));
        } else {
            if (kept != i) states_[kept] = std::move(s);
            ++kept;
        }
    }
    states_.resize(kept);
}

std::size_t RoutineScheduler::activeCount() const {
    return static_cast<std::size_t>(std::count_if(
        states_.begin(), states_.end(), [](const auto& s) { return !s->finished && !s->stopped; }));
}

}  // namespace engine
