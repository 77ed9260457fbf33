#pragma once

namespace engine {

// The core's class-wide state: the scenes, the clock, the seeded generator and the log's sink.
class CoreResets {
public:
    static void Register();
};

}  // namespace engine
