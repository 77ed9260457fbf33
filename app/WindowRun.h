#pragma once

#include "app/CommandLine.h"

namespace app {

// Opens the window and plays until it is closed (or, with --screenshot, for --frames frames).
int RunWindow(const Options& options);

}  // namespace app
