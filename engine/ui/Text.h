#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextFit.h"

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
    TextFit fit = TextFit::Wrap;
    // The least size ShrinkLine goes down to, in canvas units; 0: two thirds of fontSize.
    int minFontSize = 0;

    int leastFontSize() const { return minFontSize > 0 ? minFontSize : (fontSize * 2 + 2) / 3; }
};

}  // namespace engine
