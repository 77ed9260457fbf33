#pragma once

#include <SDL_render.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/sdl/Font.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/SpriteTextures.h"
#include "platform/sdl/TextTextures.h"
#include "platform/sdl/UiDrawer.h"
#include "platform/sdl/WorldDrawer.h"

namespace engine {
class Scene;
}

namespace sdl {

// Draws a frame: the camera's background, the world through the main camera, then the canvases.
// Owns the texture caches.
class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, const std::optional<std::filesystem::path>& font);

    void Draw(const engine::Scene& scene);
    // The frame drawn last (before it is presented) as a PNG file.
    bool SavePng(const std::filesystem::path& file, std::string& error) const;

    void SetTextProbe(TextProbe* probe) {
        world_.SetProbe(probe);
        ui_.SetProbe(probe);
    }

    std::size_t cachedTextures() const { return sprites_.size() + texts_.size(); }
    std::uint64_t createdTextures() const { return sprites_.created() + texts_.created(); }

private:
    SDL_Renderer* renderer_;
    Painter painter_;
    Font font_;
    SpriteTextures sprites_;
    TextTextures texts_;
    WorldDrawer world_;
    UiDrawer ui_;
};

}  // namespace sdl
