/*
 * Checks the size, sharing and missing-file behaviour of the sprite texture cache, using one SVG
 * circle rasterised through the fixture's renderer.
 */
#include <gtest/gtest.h>

#include "SdlFixture.h"
#include "platform/sdl/SpriteTextures.h"

namespace sdltest {

namespace {

// A null texture gives (0, 0), so a failed load shows up as a size mismatch.
glm::ivec2 SizeOf(SDL_Texture* texture) {
    glm::ivec2 size{0};
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &size.x, &size.y);
    return size;
}

class SpriteTexturesTest : public SdlFixture {};

}  // namespace

TEST_F(SpriteTexturesTest, SvgIsRasterisedAtTheDrawnSizeEvenWhenStretched) {
    WriteResource("Test/Round.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
                  R"(<circle cx="8" cy="8" r="8" fill="#fff"/></svg>)");
    sdl::SpriteTextures textures(platform->renderer());
    using Fit = sdl::SpriteTextures::Fit;
    // An exact fit follows the request on both axes, though the source is square.
    EXPECT_EQ(SizeOf(textures.Get("Test/Round", {120.0f, 20.0f}, Fit::Exact)), glm::ivec2(120, 20));
    // Without Exact the size may be rounded up a little, here by at most 3 pixels, so nearby sizes
    // can share a texture.
    const glm::ivec2 bucketed = SizeOf(textures.Get("Test/Round", {50.0f, 50.0f}));
    EXPECT_GE(bucketed.x, 50);
    EXPECT_LE(bucketed.x, 53);
    // The same bucket is the same texture.
    EXPECT_EQ(textures.Get("Test/Round", {50.0f, 50.0f}),
              textures.Get("Test/Round", {50.4f, 50.4f}));
    EXPECT_EQ(textures.Get("Test/None", {10.0f, 10.0f}), nullptr);
    EXPECT_TRUE(textures.IsMissing("Test/None"));
}

}  // namespace sdltest
