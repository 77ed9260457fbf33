// Compiled with the core's include folders alone: the core's own headers are all it needs.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
