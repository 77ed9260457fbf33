#pragma once

#include "app/CommandLine.h"

namespace app {

// --matches N [--jobs J]: plays N matches, seeds S to S+N-1, in J worker processes (the engine's
// class-wide state is per process), prints one JSON line per match in seed order and a summary.
int RunBatch(const Options& options);

}  // namespace app
