// Compiled with the match's include folders alone: its own headers and the layers below it are
// there.
#include "src/data/GameData.h"
#include "src/match/MapManager.h"
#include "src/replay/ReplayFile.h"
