#pragma once

namespace engine {

// What an overlap query lets through. Our colliders have no layers or depths, so the only choice
// is whether trigger colliders count.
struct ContactFilter2D {
    bool useTriggers = true;

    static ContactFilter2D NoFilter() { return ContactFilter2D{true}; }
};

}  // namespace engine
