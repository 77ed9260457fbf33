#pragma once

#include <cstdint>

#include "app/CommandLine.h"

namespace app {

// Registers the game's scenes in build order; the first one is where the game opens.
void RegisterGameScenes(const Options& options);

// Every class-wide value back to how a fresh process finds it, then the run's mode: for a run that
// starts now.
void ResetGameState(const Options& options, std::uint64_t seed);

// The scene a run starts in: the one named on the command line, else the first.
const char* StartScene(const Options& options);

}  // namespace app
