#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// Where lines sit inside the rect.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A UTF-8 label drawn in the rect in the Graphic's colour; fontSize is in canvas units.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 24;
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

}  // namespace engine
