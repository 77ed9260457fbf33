#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

// How a text meets a box too small for it.
enum class TextFit {
    Wrap,        // broken into lines at the box's width; may run out of the box's height
    ShrinkLine,  // one line: a smaller font down to the least size, then cut with "…" at the end
    ShrinkLineCutMiddle,  // the same, cut in the middle: the end of a sentence stays readable
    ShrinkLineCutStart,   // the same, cut at the start: the end stays, as while typing
};

// Where FitLine cuts a line that is too long even at the least size.
enum class TextCut { End, Middle, Start };

TextCut CutOf(TextFit fit);

// The text as one line fits a box: what to draw and at which pixel size.
struct FittedLine {
    std::string text;
    int pixelSize = 0;
};

// Extent in pixels (width, line height) of one line of UTF-8 text at a pixel size; given by
// whoever owns the font, so the fit is the one drawn.
using TextMeasure = std::function<glm::ivec2(std::string_view text, int pixelSize)>;

// Shrinks from pixelSize (never below minPixelSize) until the line fits the box, and cuts it at a
// code point with a trailing ellipsis when even the least size is too wide. Line breaks and tabs
// read as spaces. A box too small for the ellipsis itself draws nothing. A cut in the middle keeps
// the head and the tail of the text with the ellipsis between them; one at the start keeps the
// tail.
FittedLine FitLine(std::string_view text, int pixelSize, int minPixelSize, glm::ivec2 box,
                   const TextMeasure& measure, TextCut cut = TextCut::End);

}  // namespace engine
