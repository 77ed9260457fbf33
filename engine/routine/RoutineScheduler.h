#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RoutineHost.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;

struct RoutineState {
    enum class Wait { None, Time, EndOfFrame };

    RoutineId id;
    Handle owner;
    const Component* ownerComponent = nullptr;  // for log lines; read only while the owner lives
    Routine::Handle root;
    coro::coroutine_handle<> leaf;  // the innermost routine, the one to resume
    Wait wait = Wait::None;
    double wakeTime = 0.0;  // the clock time it may wake at: the wait's end, less a slack
    std::uint64_t waitFrame = 0;
    bool executing = false;
    bool finished = false;
    bool stopped = false;
};

// The routines of one scene. Resumes them in the order they were started; a routine whose owner
// has gone (destroyed or deactivated) never resumes again.
class RoutineScheduler final : public RoutineHost {
public:
    RoutineScheduler();
    ~RoutineScheduler() override;

    RoutineId Start(Component& owner, Routine&& routine) override;
    void Stop(RoutineId id) override;
    void StopAll(Handle owner) override;

    void RunTimed();       // after Update: waits whose time has come
    void RunEndOfFrame();  // after LateUpdate

    std::size_t activeCount() const;

private:
    void Resume(RoutineState& state);
    void Reap();
    void AddSpares();

    std::vector<std::unique_ptr<RoutineState>> states_;
    std::vector<std::unique_ptr<RoutineState>> spare_;  // finished states, reused by Start
    std::size_t owned_ = 0;                             // states_ and spare_ together
    std::uint64_t nextId_ = 1;
    int resumeDepth_ = 0;
};

}  // namespace engine
