#include <gtest/gtest.h>

#include "SdlFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/FloorRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace sdltest {

using engine::GameObject;
using engine::Scene;
using engine::SpriteRenderer;

namespace {

constexpr SDL_Color kRed{255, 0, 0, 255};

SpriteRenderer& AddSprite(Scene& scene, glm::vec3 at, glm::vec4 colour, int order = 0) {
    GameObject& o = scene.CreateObject("Sprite");
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = "Test/White";
    r.color = colour;
    r.size = {2.0f, 2.0f};
    r.sortingOrder = order;
    return r;
}

class WorldDraw : public SdlFixture {
protected:
    void SetUp() override {
        SdlFixture::SetUp();
        WriteResource("Test/White.svg", kWhiteSquare);
    }
};

}  // namespace

TEST_F(WorldDraw, SpriteIsTintedAndPlacedThroughTheCamera) {
    Load([](Scene& s) {
        AddCamera(s);
        AddSprite(s, {3.0f, 2.0f, 0.0f}, {1, 0, 0, 1});
    });
    Frames(1);
    // (3, 2) units from the centre at 10 px a unit: a 20-pixel square around (110, 80).
    EXPECT_TRUE(Near(Pixel(110, 80), kRed));
    EXPECT_TRUE(Near(Pixel(102, 72), kRed));
    EXPECT_TRUE(Near(Pixel(118, 88), kRed));
    EXPECT_TRUE(Near(Pixel(97, 80), kBlack));
    EXPECT_TRUE(Near(Pixel(110, 93), kBlack));
    EXPECT_TRUE(Near(Pixel(110, 67), kBlack));
}

TEST_F(WorldDraw, PivotAndRotationFollowTheTransform) {
    Load([](Scene& s) {
        AddCamera(s);
        SpriteRenderer& bar = AddSprite(s, {-4.0f, -3.0f, 0.0f}, {1, 0, 0, 1});
        bar.size = {3.0f, 1.0f};
        bar.pivot = {0.0f, 0.5f};
        bar.transform().SetEulerZ(90.0f);  // the bar now grows upwards from its object
    });
    Frames(1);
    // The object sits at (40, 30); the bar covers x 35..45 and y 30..60.
    EXPECT_TRUE(Near(Pixel(40, 55), kRed));
    EXPECT_TRUE(Near(Pixel(40, 34), kRed));
    EXPECT_TRUE(Near(Pixel(40, 25), kBlack));
    EXPECT_TRUE(Near(Pixel(52, 40), kBlack));
}

TEST_F(WorldDraw, SortingOrderBeatsCreationOrderAndAlphaBlends) {
    Load([](Scene& s) {
        AddCamera(s);
        AddSprite(s, {0, 0, 0}, {1, 1, 1, 0.5f}, 2);  // made first, drawn last
        AddSprite(s, {0, 0, 0}, {1, 0, 0, 1}, 1);
    });
    Frames(1);
    EXPECT_TRUE(Near(Pixel(80, 60), SDL_Color{255, 128, 128, 255}, 10));
}

TEST_F(WorldDraw, MissingSpriteIsAMagentaSquareLoggedOnce) {
    Load([](Scene& s) {
        AddCamera(s);
        AddSprite(s, {0, 0, 0}, {1, 1, 1, 1}).sprite = "Test/Missing";
    });
    Frames(3);
    EXPECT_TRUE(Near(Pixel(80, 60), SDL_Color{255, 0, 255, 255}));
    int lines = 0;
    for (const std::string& line : engine::Log::Lines())
        lines += line.find("Test/Missing") != std::string::npos &&
                 line.find("magenta") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(WorldDraw, WorldTextAndParticlesCoverPixels) {
    engine::ParticleSystem* particles = nullptr;
    Load([&](Scene& s) {
        AddCamera(s);
        GameObject& label = s.CreateObject("Name");
        label.transform().SetPosition({-3.0f, 0.0f, 0.0f});
        auto& text = label.AddComponent<engine::TextMesh>();
        text.text = "江湖";
        text.characterSize = 2.0f;
        GameObject& burst = s.CreateObject("Burst");
        burst.transform().SetPosition({4.0f, 0.0f, 0.0f});
        particles = &burst.AddComponent<engine::ParticleSystem>();
        particles->startSize = 0.5f;
        particles->startSpeed = 0.5f;
    });
    particles->Play();
    Frames(10);
    EXPECT_GT(CountUnlike(30, 50, 70, 70, kBlack), 40);   // the text around (50, 60)
    EXPECT_GT(CountUnlike(110, 50, 130, 70, kBlack), 4);  // the burst around (120, 60)
}

// A 200-character name over a Body stays within its label's width: shrunk, then cut with "…".
TEST_F(WorldDraw, LongWorldTextKeepsToItsWidth) {
    engine::TextMesh* text = nullptr;
    Load([&](Scene& s) {
        AddCamera(s);
        text = &s.CreateObject("Name").AddComponent<engine::TextMesh>();
        for (int i = 0; i < 100; ++i)
            text->text += "名n";
        text->characterSize = 1.0f;
        text->maxWidth = 6.0f;  // 60 pixels around the screen's centre, x 50 to 110
    });
    Frames(1);
    EXPECT_GT(CountUnlike(50, 50, 110, 70, kBlack), 40);
    EXPECT_EQ(CountUnlike(0, 40, 49, 80, kBlack), 0);
    EXPECT_EQ(CountUnlike(111, 40, 160, 80, kBlack), 0);
}

// The floor's grid lines lie on the world's tile edges, so they slide across the screen as the
// camera moves; the border lies just outside the floor, the camera's background beyond it.
TEST_F(WorldDraw, FloorGridMovesUnderTheCameraInsideItsBorder) {
    Load([&](Scene& s) {
        AddCamera(s);
        auto& floor = s.CreateObject("Floor").AddComponent<engine::FloorRenderer>();
        floor.min = {-4.0f, -3.0f};
        floor.max = {4.0f, 3.0f};
        floor.tileSize = 2.0f;
        floor.tileColor = {0.2f, 0.2f, 0.2f, 1.0f};
        floor.altTileColor = {0.0f, 0.0f, 1.0f, 1.0f};
        floor.lineColor = {0.0f, 1.0f, 0.0f, 1.0f};
        floor.lineWidth = 0.2f;
        floor.borderColor = {1.0f, 0.0f, 0.0f, 1.0f};
        floor.borderWidth = 1.0f;
    });
    constexpr SDL_Color kTile{51, 51, 51, 255};
    constexpr SDL_Color kAlt{0, 0, 255, 255};
    constexpr SDL_Color kLine{0, 255, 0, 255};
    Frames(1);
    // Tiles counted from the floor's corner: (2, 1) plain, (2, 2) of the chequer.
    EXPECT_TRUE(Near(Pixel(90, 65), kTile));
    EXPECT_TRUE(Near(Pixel(90, 85), kAlt));
    EXPECT_TRUE(Near(Pixel(80, 65), kLine));   // the edge at world x 0
    EXPECT_TRUE(Near(Pixel(90, 70), kLine));   // and at world y 1
    EXPECT_TRUE(Near(Pixel(35, 65), kRed));    // the border left of x -4
    EXPECT_TRUE(Near(Pixel(20, 65), kBlack));  // beyond it

    engine::Camera::main()->transform().SetPosition({1.0f, 0.0f, -10.0f});
    Frames(1);
    EXPECT_TRUE(Near(Pixel(70, 65), kLine));
    EXPECT_TRUE(Near(Pixel(80, 65), kTile));
    EXPECT_TRUE(Near(Pixel(25, 65), kRed));
}

TEST_F(WorldDraw, GreyscaleSpriteKeepsItsLightnessAndTakesTheTint) {
    WriteResource("Test/Red.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
                  R"(<rect width="16" height="16" fill="#ff0000"/></svg>)");
    SpriteRenderer* sprite = nullptr;
    Load([&](Scene& s) {
        AddCamera(s);
        sprite = &AddSprite(s, {0, 0, 0}, {1, 1, 1, 1});
        sprite->sprite = "Test/Red";
    });
    Frames(1);
    EXPECT_TRUE(Near(Pixel(80, 60), kRed));
    sprite->greyscale = true;
    Frames(1);
    EXPECT_TRUE(Near(Pixel(80, 60), SDL_Color{76, 76, 76, 255}, 4));
    sprite->color = {1.0f, 0.5f, 0.5f, 1.0f};
    Frames(1);
    EXPECT_TRUE(Near(Pixel(80, 60), SDL_Color{76, 38, 38, 255}, 4));
}

// A burst puts its own colour where it is asked to, drawn with the emitter's sprite, and the drawn
// size factor of a sprite changes its picture, not its object.
TEST_F(WorldDraw, BurstTakesItsColourAndDrawScaleOnlyTheSprite) {
    engine::ParticleSystem* particles = nullptr;
    SpriteRenderer* sprite = nullptr;
    Load([&](Scene& s) {
        AddCamera(s);
        particles = &s.CreateObject("Burst").AddComponent<engine::ParticleSystem>();
        particles->sprite = "Test/White";
        particles->startSize = 1.0f;
        sprite = &AddSprite(s, {-4.0f, 0.0f, 0.0f}, {1, 0, 0, 1});
    });
    particles->Burst({4.0f, 0.0f, 0.0f}, 5, {0.0f, 1.0f, 0.0f, 1.0f}, 0.0f, 1.0f);
    sprite->drawScale = {2.0f, 2.0f};
    Frames(1);
    EXPECT_TRUE(Near(Pixel(120, 60), SDL_Color{0, 255, 0, 255}, 40));
    EXPECT_TRUE(Near(Pixel(120, 68), kBlack));
    EXPECT_TRUE(Near(Pixel(40 - 18, 60), kRed));  // 4 units wide now, not 2
    EXPECT_EQ(sprite->transform().localScale(), glm::vec3(1.0f));
}

// The backdrop lies behind its sprite and stays upright when the sprite turns: the corners of a
// turned square show it.
TEST_F(WorldDraw, BackdropIsDrawnUprightBehindItsSprite) {
    SpriteRenderer* sprite = nullptr;
    Load([&](Scene& s) {
        AddCamera(s);
        sprite = &AddSprite(s, {0, 0, 0}, {1, 0, 0, 1});
        sprite->backdrop = "Test/White";
        sprite->backdropColor = {0.0f, 0.0f, 1.0f, 1.0f};
        sprite->transform().SetEulerZ(45.0f);
    });
    Frames(1);
    EXPECT_TRUE(Near(Pixel(80, 60), kRed));
    EXPECT_TRUE(Near(Pixel(71, 51), SDL_Color{0, 0, 255, 255}));  // a corner of the 20-pixel square
    sprite->backdropColor.w = 0.0f;
    Frames(1);
    EXPECT_TRUE(Near(Pixel(71, 51), kBlack));
}

}  // namespace sdltest
