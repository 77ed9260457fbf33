/*
 * Checks how FitLine makes one line of text fit a box: it lowers the size towards a least size
 * first, and cuts the text with an ellipsis only when that is not enough. A made-up font measure
 * keeps the arithmetic exact, so expected sizes and cuts can be worked out by hand. The second
 * test counts calls to that measure to keep the search cheap.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/TextFit.h"
#include "engine/ui/Utf8.h"

using engine::FitLine;

namespace {

// Every code point is as wide as the size and the line 1.25 times as tall, like a CJK font.
glm::ivec2 Monospace(std::string_view text, int size) {
    // Integer division rounds the height down: size 12 is 15 tall, size 13 is 16.
    return {static_cast<int>(engine::utf8::CountCodePoints(text)) * size, size * 5 / 4};
}

}  // namespace

TEST(TextFitTest, ShrinksThenCutsAtTheEndInTheMiddleOrAtTheStart) {
    constexpr auto End = engine::TextCut::End;
    constexpr auto Middle = engine::TextCut::Middle;
    constexpr auto Start = engine::TextCut::Start;
    struct Case {
        const char* what;
        std::string text;
        int size, least;
        glm::ivec2 box;
        engine::TextCut cut;
        std::string shown;
        int shownSize;
    };
    // Widths decide most rows: eight letters in 120 pixels give size 15. At the least size 10, a
    // 100-pixel box holds ten code points, so nine survive beside the ellipsis; the middle cut
    // splits them five and four.
    const Case cases[] = {
        {"fits as it is", "abcd", 20, 10, {80, 30}, End, "abcd", 20},
        {"shrinks to the width", "abcdefgh", 20, 10, {120, 30}, End, "abcdefgh", 15},
        {"shrinks to the height", "ab", 20, 10, {200, 15}, End, "ab", 12},
        {"cut at the least size", "abcdefghijklmnop", 20, 10, {100, 30}, End, "abcdefghi…", 10},
        {"cut in the middle keeps the end",
         "Rival12345678被击杀了",
         20,
         10,
         {100, 30},
         Middle,
         "Rival…被击杀了",
         10},
        {"cut between code points, never inside one",
         "名字名字名字名字名字名字",
         20,
         10,
         {60, 30},
         End,
         "名字名字名…",
         10},
        {"no gap before the ellipsis", "abc  defghijklmnop", 20, 10, {60, 30}, End, "abc…", 10},
        {"cut at the start keeps what was typed last",
         "abcdefghijklmnop",
         20,
         10,
         {100, 30},
         Start,
         "…hijklmnop",
         10},
        {"line breaks read as spaces", "ab\ncd", 20, 10, {200, 30}, End, "ab cd", 20},
        {"a box too small even for the ellipsis", "abc", 20, 10, {5, 30}, End, "", 10},
        {"an empty box", "abc", 20, 10, {0, 0}, End, "", 20},
    };
    for (const Case& c : cases) {
        const engine::FittedLine line = FitLine(c.text, c.size, c.least, c.box, Monospace, c.cut);
        EXPECT_EQ(line.text, c.shown) << c.what;
        EXPECT_EQ(line.pixelSize, c.shownSize) << c.what;
        // An empty result is exempt, since its line height could still exceed an empty box.
        if (!line.text.empty()) {
            const glm::ivec2 extent = Monospace(line.text, line.pixelSize);
            EXPECT_LE(extent.x, c.box.x) << c.what;
            EXPECT_LE(extent.y, c.box.y) << c.what;
        }
    }
}

TEST(TextFitTest, AVeryLongNameFitsWithFewMeasures) {
    std::string name;
    for (int i = 0; i < 200; ++i)
        name += i % 2 ? "名" : "n";
    int measures = 0;
    auto counting = [&](std::string_view text, int size) {
        ++measures;
        return Monospace(text, size);
    };
    const engine::FittedLine line = FitLine(name, 30, 20, {300, 48}, counting);
    EXPECT_EQ(line.pixelSize, 20);
    EXPECT_EQ(engine::utf8::CountCodePoints(line.text), 15u);  // 14 and the ellipsis
    // Dropping one code point at a time from 200 would take far more measures than this.
    EXPECT_LT(measures, 20);
}
