/*
 * Pins how Resources turns a name without extension into a text or a sprite: which file wins,
 * which names and sizes are refused, and what is cached and logged. Each test writes small files
 * under its own root, loads them by name and compares the result and the log lines. The root, the
 * sprite cache and the log are shared by the whole process. The fixture therefore swaps the root
 * and clears the log, and tests that reuse a sprite name for new content clear the cache between
 * loads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Each test gets its own resource root inside a temp folder; the real root comes back after.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old root has to be read before SetRoot replaces it, or TearDown would have nothing
        // to put back.
        previousRoot_ = Resources::Root();
        Resources::SetRoot(temp_ / "Resources");
        Log::Clear();
    }
    void TearDown() override { Resources::SetRoot(previousRoot_); }

    // Places a file under the test's root, where Resources looks for it, and returns its full
    // path. The name includes the extension, unlike the names given to the loaders.
    fs::path Write(std::string_view name, std::string_view content) {
        return temp_.Write("Resources/" + std::string(name), content);
    }

    // Destroyed after TearDown has run, so the root no longer points into the folder when it is
    // deleted.
    TempFolder temp_;
    fs::path previousRoot_;
};

// Builds the first 29 bytes of a PNG: the 8-byte signature, the length and type of the IHDR chunk,
// width and height with the high byte first, and five zero bytes. A width of 300 becomes 00 00 01
// 2C. There is no image data, so only code that reads just the header can use it.
std::string PngHeader(unsigned width, unsigned height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    // The explicit length keeps the zero bytes; a plain literal would end at the first one.
    png += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (unsigned value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png += static_cast<char>(value >> shift);
    }
    return png + std::string(5, '\0');
}

// "a" exists as .txt and .json, so its result shows which comes first; "b" and "c" each take one
// step further down the list.
TEST_F(ResourcesTest, TextTriesTxtThenJsonThenBareName) {
    Write("Levels/a.txt", "a-txt");
    Write("Levels/a.json", "a-json");
    Write("Levels/b.json", "b-json");
    Write("Levels/c", "c-bare");
    EXPECT_EQ(Resources::LoadText("Levels/a"), "a-txt");
    EXPECT_EQ(Resources::LoadText("Levels/b"), "b-json");
    EXPECT_EQ(Resources::LoadText("Levels/c"), "c-bare");
}

// Files over their bound are refused with a log line, as if missing: sparse files, so the test
// writes next to nothing. The sprite's refusal comes before its size is read.
TEST_F(ResourcesTest, OversizedTextAndSpriteFilesAreRefused) {
    // The content is exactly 3 bytes, so a bound of 3 still accepts it and a bound of 2 does not.
    Write("Names.txt", "A\nB");
    EXPECT_EQ(Resources::LoadText("Names", 3), "A\nB");
    EXPECT_EQ(Resources::LoadText("Names", 2), std::nullopt);
    EXPECT_TRUE(Log::Contains("Names.txt is larger than 2 bytes: not read"));

    const fs::path text = Write("Big.txt", "");
    fs::resize_file(text, Resources::kMaxTextBytes + 1);
    EXPECT_EQ(Resources::LoadText("Big"), std::nullopt);
    EXPECT_TRUE(Log::Contains("Big.txt is larger than 1048576 bytes: not read"));

    for (const char* name : {"Huge.svg", "Huge.png"}) {
        SCOPED_TRACE(name);
        // Both rounds load the name "Huge", so what the SVG round left in the cache must not
        // answer for the PNG.
        Resources::ClearCache();
        const std::string head = fs::path(name).extension() == ".svg"
                                     ? std::string(R"(<svg width="10" height="10">)")
                                     : PngHeader(10, 10);
        const fs::path file = Write(name, head);
        ASSERT_TRUE(Resources::LoadSprite("Huge")) << "a small file of the same start is usable";
        // Without this the next load would return the cached small sprite and never see the grown
        // file.
        Resources::ClearCache();
        fs::resize_file(file, Resources::kMaxSpriteFileBytes + 1);
        EXPECT_EQ(Resources::LoadSprite("Huge"), std::nullopt);
        EXPECT_TRUE(Log::Contains(std::string(name) + " is larger than 8388608 bytes: not read"));
        // An SVG is preferred over a PNG of the same name, so it has to go before the PNG round.
        fs::remove(file);
    }
}

TEST_F(ResourcesTest, MissingResourceIsLoggedOnceByName) {
    EXPECT_EQ(Resources::LoadText("Character/js3"), std::nullopt);
    EXPECT_TRUE(Log::Contains("resource not found: Character/js3"));

    // The text miss above logged a line too; only the sprite lookups are to be counted.
    Log::Clear();
    EXPECT_EQ(Resources::LoadSprite("Character/js3"), std::nullopt);
    // The second miss adds no line.
    EXPECT_EQ(Resources::LoadSprite("Character/js3"), std::nullopt);
    EXPECT_EQ(Log::Lines().size(), 1u);
}

TEST_F(ResourcesTest, NamesLeavingTheRootAreRefused) {
    // The file really exists next to the root, so "../secret" cannot come back empty merely
    // because nothing is there.
    temp_.Write("secret.txt", "outside");
    for (const char* name : {"../secret", "Levels/../../secret", "/etc/hostname", ""}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so the log check below cannot pass on the line of an earlier one.
        Log::Clear();
        EXPECT_EQ(Resources::LoadText(name), std::nullopt);
        EXPECT_EQ(Resources::LoadSprite(name), std::nullopt);
        EXPECT_FALSE(Log::Lines().empty());
    }
}

TEST_F(ResourcesTest, SpriteSizeComesFromSvgRootOrPngHeader) {
    struct Case {
        const char* content;
        std::optional<std::pair<int, int>> size;
    };
    // Percentages do not count as sizes and fall back to the viewBox. With only a width, the
    // height follows the viewBox's shape: 100 wide at 50 by 25 gives 50. Units become pixels at 96
    // to the inch, so 25.4mm and 1in are both 96, and 20.4px comes out as 20. The rect's size
    // never stands in for the root's, and a root tag that is not closed gives no size.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32"/>)", {{64, 32}}},
        {"<?xml version='1.0'?>\n<!-- a > b -->\n<!DOCTYPE svg>\n<svg\n width='10px' "
         "height='20.4px'></svg>",
         {{10, 20}}},
        {R"(<svg viewBox="0 0 48 24"><rect width="5" height="5"/></svg>)", {{48, 24}}},
        {R"(<svg width="100" viewBox="0,0,50,25"/>)", {{100, 50}}},
        {R"(<svg width="100%" height="100%" viewBox="-5 -5 30 40"/>)", {{30, 40}}},
        {R"(<svg width="25.4mm" height="1in"/>)", {{96, 96}}},
        {R"(<svg width="50%" height="10"/>)", std::nullopt},
        {R"(<svg><rect width="5" height="5"/></svg>)", std::nullopt},
        {R"(<html width="5" height="5"/>)", std::nullopt},
        {R"(<svg width="5" height="5")", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // All cases share the name "s"; a cached sprite would carry the first size into the next
        // case.
        Resources::ClearCache();
        Write("s.svg", c.content);
        const auto sprite = Resources::LoadSprite("s");
        ASSERT_EQ(sprite.has_value(), c.size.has_value());
        if (!sprite) continue;
        EXPECT_EQ(std::pair(sprite->width, sprite->height), *c.size);
        EXPECT_EQ(sprite->name, "s");
        EXPECT_EQ(sprite->file, Resources::Root() / "s.svg");
    }

    Write("Units/p.png", PngHeader(300, 200));
    // 20 bytes end right after the width, so the height is missing.
    Write("Units/bad.png", PngHeader(3, 3).substr(0, 20));
    const auto png = Resources::LoadSprite("Units/p");
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(std::pair(png->width, png->height), std::pair(300, 200));
    EXPECT_EQ(Resources::LoadSprite("Units/bad"), std::nullopt);
}

TEST_F(ResourcesTest, SvgIsPreferredAndSpritesAreCached) {
    const fs::path svg = Write("Character/hero.svg", R"(<svg width="8" height="9"/>)");
    Write("Character/hero.png", PngHeader(1, 1));
    const auto first = Resources::LoadSprite("Character/hero");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->file, svg);

    fs::remove(svg);  // the cached entry must not touch the disk again
    const auto second = Resources::LoadSprite("Character/hero");
    ASSERT_TRUE(second.has_value());
    // 8 is the width of the removed SVG; a new lookup would have found the PNG, which is 1 wide.
    EXPECT_EQ(second->width, 8);
}

// An image's pixels are bounded from its header, before anything decodes it: a PNG of a few
// bytes may declare 65536 x 65536 (16 GiB once decoded). One log line says why it is not used.
TEST_F(ResourcesTest, ImagesOverTheSideBoundAreRefusedFromTheirHeader) {
    const std::string side = std::to_string(Resources::kMaxImageSide);
    struct Case {
        const char* file;
        std::string content;
        bool usable;
    };
    // 4096 is the last side allowed and 4097 the first refused, and one side over the bound is
    // enough. 0xFFFFFFFF would turn into -1 in a signed int and slip under an upper bound.
    const Case cases[] = {
        {"a.png", PngHeader(4096, 4096), true},
        {"a.png", PngHeader(4097, 16), false},
        {"a.png", PngHeader(16, 65536), false},
        {"a.png", PngHeader(65536, 65536), false},
        {"a.png", PngHeader(0xFFFFFFFFu, 1), false},
        {"a.svg", R"(<svg viewBox="0 0 4096 4096"/>)", true},
        {"a.svg", R"(<svg width="5000" height="10"/>)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.substr(0, 40));
        // The cases switch between a.png and a.svg, so a file left from an earlier case could be
        // picked instead. Write creates the folder again.
        fs::remove_all(temp_ / "Resources");
        Write(c.file, c.content);
        Resources::ClearCache();
        Log::Clear();
        EXPECT_EQ(Resources::LoadSprite("a").has_value(), c.usable);
        if (c.usable) continue;
        EXPECT_EQ(Log::Lines().size(), 1u);
        EXPECT_TRUE(Log::Contains("more than " + side + " on a side: not loaded"));
    }
    EXPECT_EQ(Resources::PngSize(PngHeader(300, 200)), std::pair(300u, 200u));
    // The height ends at byte 24, so 23 bytes are one too few.
    EXPECT_EQ(Resources::PngSize(PngHeader(300, 200).substr(0, 23)), std::nullopt);
    // 36 bytes are long enough, so it is the wrong signature that is refused.
    EXPECT_EQ(Resources::PngSize("GIF89a" + std::string(30, '\0')), std::nullopt);
}

}  // namespace
}  // namespace engine
