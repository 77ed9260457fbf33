#pragma once

#include "app/CommandLine.h"

namespace app {

// Loads the profile as the welcome screen does, then changes it without end: results-row rewards
// and skin purchases through the shop. Before each change one line goes unbuffered to stdout,
//   change reward coins 10 -> 110 skin -
//   change buy coins 400 -> 100 skin js6
// so a watcher that kills the process knows which change may have been cut short. The first line,
//   profile coins 10 owned js1,js2,js3,js4,js5 selected js1
// is the profile as loaded. Returns only when the profile cannot be loaded.
int RunProfileChurn(const Options& options);

}  // namespace app
