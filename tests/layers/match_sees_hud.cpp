// Compiled with the match's include folders alone: the HUD above it is not there.
#include "src/hud/UIManager.h"
#include "src/match/MapManager.h"
