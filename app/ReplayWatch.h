#pragma once

#include <cstdint>

namespace engine {
class Engine;
}

namespace app {

// One display frame of a watched replay: the recorded frames its speed plays, each with its own
// time, or a seek's undrawn frames, then the frame drawn. False when no replay is watched now
// (the caller plays its own frame).
bool WatchFrame(engine::Engine& engine, double realSeconds);

// A seek's undrawn frames stop for a drawn one after this long, so that its progress shows.
inline constexpr double kSeekSliceSeconds = 0.05;

}  // namespace app
