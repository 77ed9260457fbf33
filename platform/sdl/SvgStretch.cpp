/*
 * Splices attributes into the root svg tag as plain text, without parsing the XML, and copies the
 * rest unchanged.
 */
#include "platform/sdl/SvgStretch.h"

namespace sdl {

std::optional<std::string> StretchedSvg(std::string_view document, int width, int height,
                                        int naturalWidth, int naturalHeight) {
    const std::size_t start = document.find("<svg");
    if (start == std::string_view::npos) return std::nullopt;
    std::size_t end = document.find('>', start);
    if (end == std::string_view::npos) return std::nullopt;
    // Stepping back over the slash keeps the new attributes inside the self-closing tag.
    if (end > start && document[end - 1] == '/') --end;  // an empty document, "<svg .../>"
    const std::string_view tag = document.substr(start, end - start);
    std::string extra = " width=\"" + std::to_string(width) + "\" height=\"" +
                        std::to_string(height) + "\" preserveAspectRatio=\"none\"";
    // Without a viewBox a new width and height would resize only the canvas, leaving the drawing
    // at its old scale.
    if (tag.find("viewBox") == std::string_view::npos) {
        extra += " viewBox=\"0 0 " + std::to_string(naturalWidth) + " " +
                 std::to_string(naturalHeight) + "\"";
    }
    std::string out;
    out.reserve(document.size() + extra.size());
    out.append(document.substr(0, end)).append(extra).append(document.substr(end));
    return out;
}

}  // namespace sdl
