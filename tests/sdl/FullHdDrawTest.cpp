// Drawing at 1920 x 1080, the largest screen the game is tried on: the sizes at which sprites are
// rasterised there are ones the small fixture never reaches.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SdlFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace sdltest {

namespace {

class FullHdDraw : public SdlFixture {
protected:
    static constexpr int kW = 1920;
    static constexpr int kH = 1080;
    static constexpr float kPixelsPerUnit = 54.0f;  // the match camera's, 10 units half height

    void SetUp() override {
        SdlFixture::SetUp();
        engine.reset();
        platform.reset();
        sdl::WindowSettings settings;
        settings.width = kW;
        settings.height = kH;
        settings.software = true;
        std::string error;
        platform = sdl::SdlPlatform::Create(settings, error);
        ASSERT_TRUE(platform) << error;
        engine.emplace(*platform);
        engine::Resources::SetRoot(std::filesystem::path(SWARM_TEST_ASSETS_DIR) / "Resources");
    }
    void Frame() {
        engine->Frame(engine::Time::kDefaultStep);
        shot.assign(static_cast<std::size_t>(kW * kH), 0);
        SDL_RenderReadPixels(platform->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, shot.data(),
                             kW * 4);
    }
    // Red channel at engine pixel (x, y), origin bottom-left.
    int Red(int x, int y) const {
        if (x < 0 || y < 0 || x >= kW || y >= kH) return 0;
        return static_cast<int>((shot[static_cast<std::size_t>((kH - 1 - y) * kW + x)] >> 16) &
                                0xFF);
    }
    std::vector<Uint32> shot;
};

}  // namespace

// The defend circle turns while two Bodies touch and grows with the followers; at no size or angle
// may anything be drawn between its rim and the corners of its square.
TEST_F(FullHdDraw, TurningDefendCircleStaysRoundAtEverySize) {
    constexpr int kPerFrame = 8;
    // World units between centres: 490 pixels, so no two turned squares meet.
    constexpr float kCell = 490.0f / kPixelsPerUnit;
    std::vector<engine::SpriteRenderer*> circles;
    Load([&](engine::Scene& s) {
        engine::GameObject& eye = s.CreateObject("Main Camera");
        eye.tag = "MainCamera";
        eye.transform().SetPosition({0.0f, 0.0f, -10.0f});
        auto& camera = eye.AddComponent<engine::Camera>();
        camera.orthographicSize = kH / (2.0f * kPixelsPerUnit);
        camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
        for (int i = 0; i < kPerFrame; ++i) {
            engine::GameObject& o = s.CreateObject("DefendCircle");
            o.transform().SetPosition({kCell * (static_cast<float>(i % 4) - 1.5f),
                                       kCell * (0.5f - static_cast<float>(i / 4)), 0.0f});
            auto& r = o.AddComponent<engine::SpriteRenderer>();
            r.sprite = "UI/DefendCircle";
            r.size = {2.0f, 2.0f};
            r.color = {1.0f, 0.0f, 0.0f, 0.9f};  // in contact: red, health as opacity
            circles.push_back(&r);
        }
    });
    int worst = 0;
    int worstSide = 0;
    // Drawn sides from 40 to 400 pixels, two apart, each at its own angle.
    for (int first = 40; first + 2 * (kPerFrame - 1) <= 400; first += 2 * kPerFrame) {
        for (int i = 0; i < kPerFrame; ++i) {
            const float side = static_cast<float>(first + 2 * i);
            const float scale = side / (2.0f * kPixelsPerUnit);
            circles[static_cast<std::size_t>(i)]->transform().SetLocalScale({scale, scale, 0.0f});
            circles[static_cast<std::size_t>(i)]->transform().SetEulerZ(
                std::fmod(7.0f * side + 3.0f, 90.0f));
        }
        Frame();
        for (int i = 0; i < kPerFrame; ++i) {
            const float side = static_cast<float>(first + 2 * i);
            const glm::vec3 p = circles[static_cast<std::size_t>(i)]->transform().position();
            const float cx = kW * 0.5f + p.x * kPixelsPerUnit;
            const float cy = kH * 0.5f + p.y * kPixelsPerUnit;
            // The dashes' outer edge, and a pixel or two of its smoothing.
            const float rim = side * 0.5f * (123.0f / 128.0f) + 3.0f;
            const int reach = static_cast<int>(side * 0.71f) + 2;  // the turned square's corner
            int stray = 0;
            for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y) {
                for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
                    const float d = std::hypot(static_cast<float>(x) + 0.5f - cx,
                                               static_cast<float>(y) + 0.5f - cy);
                    stray += d > rim && Red(x, y) > 24;
                }
            }
            if (stray > worst) {
                worst = stray;
                worstSide = static_cast<int>(side);
            }
        }
    }
    EXPECT_EQ(worst, 0) << "pixels outside the rim of a " << worstSide << "-pixel circle";
}

}  // namespace sdltest
