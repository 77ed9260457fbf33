#pragma once

#include <cstdint>

namespace app {

// A small scene that exercises the engine until the game's own scenes exist: wandering circles
// with trigger colliders and a once-a-second report from a timed loop.
inline constexpr const char* kDemoSceneName = "EngineDemo";
void RegisterDemoScene();

struct DemoStats {
    std::uint64_t contacts = 0;
    int reports = 0;
};
const DemoStats& demoStats();

}  // namespace app
