#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "SdlFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sdltest {

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Scene;

constexpr SDL_Color kMagenta{255, 0, 255, 255};

int LinesWith(const std::string& a, const std::string& b) {
    const auto lines = engine::Log::Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
    }));
}

class BadAssets : public SdlFixture {};

std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A whole PNG file that declares width x height grey pixels and holds no rows at all (its pixel
// data an empty zlib stream): a few dozen bytes that a decoder would make a picture of w * h.
std::string PngWithoutRows(std::uint32_t width, std::uint32_t height) {
    auto big = [](std::uint32_t value) {
        std::string out;
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>(value >> shift);
        return out;
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        return big(static_cast<std::uint32_t>(data.size())) + type + data + big(Crc32(type + data));
    };
    const std::string header = big(width) + big(height) + std::string("\x08\0\0\0\0", 5);
    const std::string noRows("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", noRows) +
           chunk("IEND", "");
}

// A world sprite and a UI image each on half of the screen, both showing the named sprite.
void SpriteAndImage(Scene& scene, const std::string& sprite) {
    AddCamera(scene);
    GameObject& o = scene.CreateObject("Sprite");
    o.transform().SetPosition({-4.0f, 0.0f, 0.0f});
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.sprite = sprite;
    r.size = {2.0f, 2.0f};
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>().referenceWidth = 160.0f;
    GameObject& widget = scene.CreateObject("Image", &canvas.transform());
    engine::RectTransform& rect = engine::RectTransform::Of(widget);
    rect.sizeDelta = {20.0f, 20.0f};
    rect.SetAnchoredPosition({40.0f, 0.0f});
    widget.AddComponent<engine::Image>().sprite = sprite;
}

}  // namespace

// Art that is missing or cannot be read stands out on screen and is named once in the log; the
// frame goes on. (WorldDraw.MissingSpriteIsAMagentaSquareLoggedOnce is the plain missing case.)
TEST_F(BadAssets, UnreadableSpriteIsAMagentaSquareNamedOnce) {
    struct Case {
        const char* what;
        const char* file;  // null: no file at all
        std::string content;
        const char* why;
    };
    const std::string pngHead =
        std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + std::string("\0\0\0\x10\0\0\0\x10", 8);
    const Case cases[] = {
        {"missing", nullptr, "", "not found under"},
        {"PNG with a broken body", "Bad/Sprite.png", pngHead + std::string(64, '\x5a'),
         "cannot be read"},
        {"not an image", "Bad/Sprite.svg", "<html>hello</html>", "no usable image size"},
        {"PNG without rows, of a usable size", "Bad/Sprite.png", PngWithoutRows(16, 16),
         "cannot be read"},
        {"PNG of 8192 x 8192 pixels", "Bad/Sprite.png", PngWithoutRows(8192, 8192),
         "8192 x 8192 pixels, more than 4096 on a side"},
        {"PNG of 4097 x 1 pixels", "Bad/Sprite.png", PngWithoutRows(4097, 1),
         "more than 4096 on a side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(resources / "Bad");
        if (c.file) WriteResource(c.file, c.content);
        engine::Resources::ClearCache();
        OpenWindow(std::nullopt);  // and a fresh texture cache
        engine::Log::Clear();
        Load([](Scene& s) { SpriteAndImage(s, "Bad/Sprite"); });
        Frames(3);
        EXPECT_TRUE(Near(Pixel(40, 60), kMagenta)) << "world sprite";
        EXPECT_TRUE(Near(Pixel(120, 60), kMagenta)) << "UI image";
        EXPECT_TRUE(engine::Log::Contains(c.why));
        EXPECT_EQ(LinesWith("Bad/Sprite", "magenta"), 1);
    }
}

// A font given with --font that cannot be opened: the log says so and texts are drawn with the
// shipped Chinese font instead.
TEST_F(BadAssets, UnopenableFontFallsBackToTheDefaultWithALogLine) {
    if (!fs::exists(sdl::Font::kDefaultFile)) GTEST_SKIP() << "no " << sdl::Font::kDefaultFile;
    struct Case {
        const char* what;
        const char* content;  // null: no file at all
        const char* path;     // null: the file written here
        const char* reason;   // in the log line, when the test can know it
    };
    const std::string bound = std::to_string(sdl::Font::kMaxFileBytes);
    const Case cases[] = {
        {"missing", nullptr, nullptr, "no such file"},
        {"not a font", "not a font at all", nullptr, ""},
        {"an endless device", nullptr, "/dev/zero", "not a regular file"},
        {"one byte over the bound (sparse)", "", nullptr, "bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path written = resources / "bad-font.ttf";
        fs::remove(written);
        if (c.content) std::ofstream(written) << c.content;
        if (c.content && !*c.content) fs::resize_file(written, sdl::Font::kMaxFileBytes + 1);
        const fs::path font = c.path ? fs::path(c.path) : written;
        const std::string reason =
            std::string(c.reason) == "bytes" ? "larger than " + bound + " bytes" : c.reason;
        engine::Log::Clear();
        OpenWindow(font);
        EXPECT_EQ(LinesWith("font cannot be opened: " + font.string() + " (" + reason, "using"), 1);
        engine::Text* text = nullptr;
        Load([&](Scene& s) {
            GameObject& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>().referenceWidth = 160.0f;
            GameObject& o = s.CreateObject("Text", &canvas.transform());
            engine::RectTransform::Of(o).sizeDelta = {160.0f, 60.0f};
            text = &o.AddComponent<engine::Text>();
            text->fontSize = 40;
            text->color = {1, 1, 1, 1};
        });
        text->text = "第1名";
        Frames(1);
        EXPECT_GT(CountUnlike(0, 30, 160, 90, kBlack), 100);
    }
}

}  // namespace sdltest
