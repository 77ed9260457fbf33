#pragma once

#include <cstdint>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Routine;

// Identifies one started routine, for StopCoroutine.
struct RoutineId {
    std::uint64_t value = 0;
    bool valid() const { return value != 0; }
    friend bool operator==(const RoutineId&, const RoutineId&) = default;
};

// What the scene and its components need of the routine module; the core names Routine only, so
// it stays below the module that runs them.
class RoutineHost {
public:
    RoutineHost() = default;
    RoutineHost(const RoutineHost&) = delete;
    RoutineHost& operator=(const RoutineHost&) = delete;
    virtual ~RoutineHost() = default;

    virtual RoutineId Start(Component& owner, Routine&& routine) = 0;
    virtual void Stop(RoutineId id) = 0;
    virtual void StopAll(Handle owner) = 0;
};

}  // namespace engine
