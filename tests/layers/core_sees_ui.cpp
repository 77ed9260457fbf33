// Compiled with the core's include folders alone: a header of a module above it is not there.
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
