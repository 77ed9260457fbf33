#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sdl {

// SDL_image rasterises an SVG keeping its proportions; an image stretched over a rect of other
// proportions would then be drawn from a texture too small in one direction. This rewrites the
// document's root so it fills width x height exactly: the new size and preserveAspectRatio="none"
// go last in the root tag (the last value of an attribute wins), and a viewBox of the natural
// size is added when the document has none. None when the root tag cannot be found.
std::optional<std::string> StretchedSvg(std::string_view document, int width, int height,
                                        int naturalWidth, int naturalHeight);

}  // namespace sdl
