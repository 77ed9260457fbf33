#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/loop/Engine.h"
#include "platform/sdl/SdlPlatform.h"

namespace sdltest {

// A white 16-pixel sprite that tints to any colour, and the cleared background.
constexpr const char* kWhiteSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
    R"(<rect width="16" height="16" fill="#ffffff"/></svg>)";
constexpr SDL_Color kBlack{0, 0, 0, 255};

// A small offscreen window with the software renderer, a clean engine and a resource folder of
// the test's own. Pixels are read in the engine's screen coordinates (origin bottom-left).
class SdlFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override;
    void TearDown() override;
    // A fresh window (and engine) drawing its texts with this font first.
    void OpenWindow(const std::optional<std::filesystem::path>& font);

    engine::Scene& Load(std::function<void(engine::Scene&)> builder);
    // Runs frames, each drawn, and keeps the last picture for Pixel.
    void Frames(int n);
    SDL_Color Pixel(int x, int y) const;
    // Pixels of the rect (engine coordinates) that differ from the colour.
    int CountUnlike(int x0, int y0, int x1, int y1, SDL_Color colour) const;
    void WriteResource(const std::string& name, const std::string& text) const;

    std::filesystem::path resources;
    std::unique_ptr<sdl::SdlPlatform> platform;
    std::optional<engine::Engine> engine;
    std::vector<Uint32> picture;  // ARGB, top row first
};

// Adds a camera tagged MainCamera at the origin: 10 pixels per world unit on the fixture's screen,
// black background.
void AddCamera(engine::Scene& scene);

bool Near(SDL_Color a, SDL_Color b, int tolerance = 8);

}  // namespace sdltest
