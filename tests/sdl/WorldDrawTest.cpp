#include <gtest/gtest.h>

#include "SdlFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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

}  // namespace sdltest
