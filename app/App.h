#pragma once

#include "app/CommandLine.h"

namespace app {

// Runs the game as the options ask; returns the process exit code.
int Run(const Options& options);

}  // namespace app
