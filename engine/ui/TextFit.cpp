#include "engine/ui/TextFit.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

bool Fits(glm::ivec2 extent, glm::ivec2 box) {
    return extent.x <= box.x && extent.y <= box.y;
}

std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    return line;
}

// Byte offsets where code points start, and the end.
std::vector<std::size_t> Boundaries(std::string_view text) {
    std::vector<std::size_t> cuts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) cuts.push_back(i);
    }
    cuts.push_back(text.size());
    return cuts;
}

}  // namespace

TextCut CutOf(TextFit fit) {
    switch (fit) {
        case TextFit::ShrinkLineCutMiddle:
            return TextCut::Middle;
        case TextFit::ShrinkLineCutStart:
            return TextCut::Start;
        default:
            return TextCut::End;
    }
}

FittedLine FitLine(std::string_view text, int pixelSize, int minPixelSize, glm::ivec2 box,
                   const TextMeasure& measure, TextCut where) {
    FittedLine fitted{OneLine(text), std::max(pixelSize, 1)};
    const int least = std::clamp(minPixelSize, 1, fitted.pixelSize);
    if (fitted.text.empty() || box.x <= 0 || box.y <= 0) {
        if (box.x <= 0 || box.y <= 0) fitted.text.clear();
        return fitted;
    }
    glm::ivec2 extent = measure(fitted.text, fitted.pixelSize);
    if (Fits(extent, box)) return fitted;
    // Width and line height scale with the size, so one estimate lands close; step down from it.
    const float ratio =
        std::min(static_cast<float>(box.x) / static_cast<float>(std::max(extent.x, 1)),
                 static_cast<float>(box.y) / static_cast<float>(std::max(extent.y, 1)));
    int size = std::clamp(static_cast<int>(static_cast<float>(fitted.pixelSize) * ratio), least,
                          fitted.pixelSize - 1);
    extent = measure(fitted.text, size);
    while (!Fits(extent, box) && size > least)
        extent = measure(fitted.text, --size);
    fitted.pixelSize = size;
    if (Fits(extent, box)) return fitted;

    // The most code points that fit with the ellipsis: from the head, or half from each end.
    const std::vector<std::size_t> cuts = Boundaries(fitted.text);
    const std::size_t total = cuts.size() - 1;
    auto cut = [&](std::size_t n) {
        const std::size_t tail = where == TextCut::End ? 0 : where == TextCut::Middle ? n / 2 : n;
        std::string head = fitted.text.substr(0, cuts[n - tail]);
        // A cut next to a space would leave a gap beside the ellipsis.
        while (!head.empty() && head.back() == ' ')
            head.pop_back();
        std::string_view end = std::string_view(fitted.text).substr(cuts[total - tail]);
        while (!end.empty() && end.front() == ' ')
            end.remove_prefix(1);
        return head + std::string(kEllipsis) + std::string(end);
    };
    auto fits = [&](std::size_t n) { return Fits(measure(cut(n), size), box); };
    if (!fits(0)) {
        fitted.text.clear();
        return fitted;
    }
    std::size_t lo = 0;      // known to fit
    std::size_t hi = total;  // the whole text does not
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    fitted.text = cut(lo);
    return fitted;
}

}  // namespace engine
