#pragma once

#include "app/CommandLine.h"

namespace app {

// Registers the game's scenes in build order; the first one is where the game opens.
void RegisterGameScenes(const Options& options);

// The scene a run starts in: the one named on the command line, else the first.
const char* StartScene(const Options& options);

}  // namespace app
