/*
 * Draws single UI widgets in the middle of the 160 x 120 window and checks the resulting pixels.
 * Each test loads a scene through CentredWidget, changes the component through a pointer or
 * reference kept from the builder, runs a frame and samples the picture. Changes made after Load
 * need another Frames call before they can be seen. Sample points follow from the widget's size
 * around the centre (80, 60), so resizing a widget means moving its samples too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "SdlFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sdltest {

using engine::GameObject;
using engine::Image;
using engine::Scene;

namespace {

constexpr SDL_Color kWhite{255, 255, 255, 255};

// A canvas one canvas unit per pixel, and a widget on it centred on the screen.
GameObject& CentredWidget(Scene& scene, glm::vec2 size) {
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>().referenceWidth = 160.0f;
    scene.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    GameObject& o = scene.CreateObject("Widget", &canvas.transform());
    engine::RectTransform& rect = engine::RectTransform::Of(o);
    rect.sizeDelta = size;
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return o;
}

class UiDraw : public SdlFixture {
protected:
    // The base SetUp comes first because it creates the folder that the sprite is written to.
    void SetUp() override {
        SdlFixture::SetUp();
        WriteResource("Test/White.svg", kWhiteSquare);
    }

    // The 80 x 80 image covers x 40..120, y 20..100; one sample inside each quarter.
    bool Lit(int x, int y) { return !Near(Pixel(x, y), kBlack, 40); }
    // Samples the middle of each 40-pixel quarter. The order runs clockwise from the bottom left,
    // the same way the radial fill sweeps.
    std::vector<bool> Quarters() {
        return {Lit(60, 40), Lit(60, 80), Lit(100, 80), Lit(100, 40)};  // BL, TL, TR, BR
    }

    // Loads a new scene on each call, so use the returned reference before the next Load.
    Image& AddImage() {
        Image* image = nullptr;
        Load([&](Scene& s) {
            image = &CentredWidget(s, {80, 80}).AddComponent<Image>();
            image->sprite = "Test/White";
        });
        return *image;
    }
};

}  // namespace

TEST_F(UiDraw, RadialFillSweepsClockwiseFromItsOrigin) {
    Image& image = AddImage();
    image.fillMethod = Image::FillMethod::Radial360;
    image.fillOrigin = 0;  // bottom
    image.fillClockwise = true;

    image.SetFillAmount(0.0f);
    Frames(1);
    EXPECT_EQ(Quarters(), (std::vector<bool>{false, false, false, false}));

    // A quarter turn clockwise from the bottom goes towards the left, so only the bottom-left
    // quarter is lit.
    image.SetFillAmount(0.25f);
    Frames(1);
    EXPECT_EQ(Quarters(), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(Lit(75, 24));   // just left of the bottom centre, where the sweep starts
    EXPECT_FALSE(Lit(85, 24));  // just right of it, where it ends when full

    image.SetFillAmount(1.0f);
    Frames(1);
    EXPECT_EQ(Quarters(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(UiDraw, HorizontalFillCropsFromItsOrigin) {
    Image& image = AddImage();
    image.fillMethod = Image::FillMethod::Horizontal;
    // Half of 80 pixels is 40: origin 0 keeps x 40 to 80 and origin 1 keeps x 80 to 120.
    image.SetFillAmount(0.5f);
    image.fillOrigin = 0;
    Frames(1);
    EXPECT_EQ(Quarters(), (std::vector<bool>{true, true, false, false}));
    image.fillOrigin = 1;
    Frames(1);
    EXPECT_EQ(Quarters(), (std::vector<bool>{false, false, true, true}));
}

// A plain image (no sprite) fills its rect in its colour, blended over what lies below when
// translucent, and nothing outside it.
TEST_F(UiDraw, PlainImageFillsItsRectAndBlends) {
    struct Case {
        glm::vec4 colour;
        SDL_Color expected;
    };
    // Half-opaque red over black gives 0.5 * 255 = 127.5, which the default tolerance of Near
    // accepts as 128.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f, 1.0f}, {255, 0, 0, 255}},
        {{1.0f, 0.0f, 0.0f, 0.5f}, {128, 0, 0, 255}},  // over the black background
    };
    for (const Case& c : cases) {
        Image& image = AddImage();
        image.sprite.clear();
        image.color = c.colour;
        Frames(1);
        EXPECT_TRUE(Near(Pixel(80, 60), c.expected)) << c.colour.w;
        // Samples sit 2 pixels from the edges: (42, 22) is just inside the corner (40, 20), x 38
        // is just left of it and y 102 just above the top at 100.
        EXPECT_TRUE(Near(Pixel(42, 22), c.expected)) << "the corner is inside";
        EXPECT_TRUE(Near(Pixel(38, 60), kBlack)) << "left of the rect";
        EXPECT_TRUE(Near(Pixel(80, 102), kBlack)) << "above the rect";
    }
}

TEST_F(UiDraw, ChineseTextDrawsDistinctGlyphs) {
    engine::Text* text = nullptr;
    Load([&](Scene& s) {
        text = &CentredWidget(s, {160, 60}).AddComponent<engine::Text>();
        text->fontSize = 40;
        text->color = {1, 1, 1, 1};
    });
    text->text = "准";
    Frames(1);
    // A copy is needed, since the next Frames call overwrites picture.
    const std::vector<Uint32> first = picture;
    // The 160 x 60 widget spans y 30 to 90, so this counts its whole rect.
    const int firstCover = CountUnlike(0, 30, 160, 90, kBlack);
    text->text = "备";
    Frames(1);
    EXPECT_GT(firstCover, 100);
    EXPECT_GT(CountUnlike(0, 30, 160, 90, kBlack), 100);
    // A font without these glyphs would draw the same empty box for both.
    EXPECT_NE(first, picture);
}

TEST_F(UiDraw, ChineseTextFallsBackFromAFontWithoutItsGlyphs) {
    const std::filesystem::path latinOnly = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(latinOnly)) GTEST_SKIP() << "no " << latinOnly;
    // Must come before Load, because it replaces the engine as well as the window.
    OpenWindow(latinOnly);
    engine::Text* text = nullptr;
    Load([&](Scene& s) {
        text = &CentredWidget(s, {160, 60}).AddComponent<engine::Text>();
        text->fontSize = 40;
    });
    text->text = "准";
    Frames(1);
    const std::vector<Uint32> first = picture;
    text->text = "备";
    Frames(1);
    // If the first font's empty box were drawn for both characters, the two pictures would be
    // equal.
    EXPECT_NE(first, picture);
}

TEST_F(UiDraw, HeldButtonIsDarkened) {
    Load([](Scene& s) {
        GameObject& o = CentredWidget(s, {80, 80});
        o.AddComponent<Image>().sprite = "Test/White";
        o.AddComponent<engine::Button>();
    });
    // The unpressed frame proves the button starts white, so the darker value later comes from the
    // press.
    Frames(1);
    EXPECT_TRUE(Near(Pixel(80, 60), kWhite));
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    // SDL counts y from the top, but 60 is the middle of 120 rows, so the press lands on the
    // button's centre either way.
    press.button.x = 80;
    press.button.y = 60;
    // Queued for the next frame to pick up. No release follows, so the button is still held when
    // it is drawn.
    SDL_PushEvent(&press);
    Frames(1);
    const SDL_Color held = Pixel(80, 60);
    // The range asks for a visible darkening that stops well short of black.
    EXPECT_LT(held.r, 200);
    EXPECT_GT(held.r, 120);
}

TEST_F(UiDraw, FocusedInputFieldShowsACaret) {
    engine::InputField* field = nullptr;
    Load([&](Scene& s) {
        GameObject& o = CentredWidget(s, {120, 40});
        auto& label = o.AddComponent<engine::Text>();
        label.fontSize = 24;
        // Left alignment puts the caret of an empty field at its left edge, x 20, where the last
        // check looks.
        label.alignment = engine::TextAnchor::MiddleLeft;
        field = &o.AddComponent<engine::InputField>();
        field->textComponent = &label;
    });
    Frames(1);
    // The field covers x 20 to 140 and y 40 to 80; with no text and no focus it draws nothing.
    EXPECT_EQ(CountUnlike(20, 40, 140, 80, kBlack), 0);
    field->ActivateInputField();
    Frames(1);  // the caret blinks on the real clock; the first half second shows it
    // A strip 8 pixels wide around the left edge, 320 pixels in all, of which the caret must cover
    // more than 10.
    EXPECT_GT(CountUnlike(18, 40, 26, 80, kBlack), 10);
}

}  // namespace sdltest
