#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/core/RoutineHost.h"
#include "engine/routine/Coroutine.h"

namespace engine {

struct RoutineState;

// A timed routine: a coroutine that a component starts and the scene resumes between frames.
// A routine can co_await WaitForSeconds, WaitForEndOfFrame or another Routine (which then runs
// to its end before the awaiting one goes on).
class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        // Frames come from a recycling pool: self-restarting loops would otherwise allocate on
        // every run.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        RoutineState* state = nullptr;
        coro::coroutine_handle<> parent;  // the routine awaiting this one, when nested

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it inside the awaiting one's life.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<P> awaiting) noexcept {
        handle_.promise().state = awaiting.promise().state;
        handle_.promise().parent = awaiting;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// The rule a wait of some seconds ends by, for a timer kept outside a routine too: begun in one
// frame, it is due on the first later frame on which the scaled time has reached its end (less a
// slack for the sum of float steps).
struct SecondsWait {
    double wakeTime = 0.0;
    std::uint64_t waitFrame = 0;

    // A wait of `seconds` from now.
    static SecondsWait From(float seconds);
    bool Due() const;
};

// Resumes on the first frame on which the scaled time has passed the wait; never in the frame
// in which the wait began, so a zero wait is one frame.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after every LateUpdate.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine
