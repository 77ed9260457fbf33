#include <gtest/gtest.h>

#include <cmath>

#include "SdlFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace sdltest {

// A skill button's recharge shade sweeps inside its round button whatever it is drawn with: its
// round sprite, a plain colour, or the magenta of a missing sprite, which fill their whole square.
TEST_F(SdlFixture, RadialFillStaysInsideItsRoundButton) {
    WriteResource("Test/Disc.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128">)"
                  R"(<circle cx="64" cy="64" r="64" fill="#ffffff"/></svg>)");
    for (const char* sprite : {"Test/Disc", "", "Test/Missing"}) {
        engine::Image* image = nullptr;
        Load([&](engine::Scene& s) {
            engine::GameObject& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>().referenceWidth = 160.0f;
            engine::GameObject& o = s.CreateObject("Shade", &canvas.transform());
            engine::RectTransform& rect = engine::RectTransform::Of(o);
            rect.sizeDelta = {100.0f, 100.0f};  // x 30..130, y 10..110
            rect.SetAnchoredPosition({0.0f, 0.0f});
            image = &o.AddComponent<engine::Image>();
            image->sprite = sprite;
            image->fillMethod = engine::Image::FillMethod::Radial360;
            image->fillOrigin = 2;
        });
        for (float amount : {0.2f, 0.45f, 0.7f, 1.0f}) {
            image->SetFillAmount(amount);
            Frames(1);
            int outside = 0;
            int inside = 0;
            for (int y = 10; y < 110; ++y) {
                for (int x = 30; x < 130; ++x) {
                    const float d = std::hypot(static_cast<float>(x) + 0.5f - 80.0f,
                                               static_cast<float>(y) + 0.5f - 60.0f);
                    const bool lit = !Near(Pixel(x, y), kBlack, 40);
                    outside += d > 51.5f && lit;
                    inside += d < 48.0f && lit;
                }
            }
            EXPECT_EQ(outside, 0) << "'" << sprite << "' at " << amount;
            // Most of the swept share of the disc is shaded.
            EXPECT_GT(inside, static_cast<int>(amount * 3.1416f * 48.0f * 48.0f * 0.9f))
                << "'" << sprite << "' at " << amount;
        }
    }
}

}  // namespace sdltest
