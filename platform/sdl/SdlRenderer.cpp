/*
 * Draws a frame in layers, the background colour, then the world, then the interface on top, and
 * can save the result as a PNG. Both drawers share one painter and the same sprite and text
 * caches, which are told of the frame's end after both have drawn. Without a main camera the world
 * is left out, but the interface still appears.
 */
#include "platform/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include "engine/render/Camera.h"

namespace sdl {

namespace {
constexpr glm::vec4 kNoCamera{0.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

// The drawers are given the painter and the caches, so the class must declare them after those.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const std::optional<std::filesystem::path>& font)
    : renderer_(renderer),
      painter_(renderer),
      font_(font),
      sprites_(renderer),
      texts_(renderer, font_),
      world_(painter_, sprites_, texts_),
      ui_(painter_, sprites_, texts_) {}

void SdlRenderer::Draw(const engine::Scene& scene) {
    painter_.BeginFrame();
    const engine::Camera* camera = engine::Camera::main();
    painter_.Clear(camera ? camera->backgroundColor : kNoCamera);
    if (camera) world_.Draw(scene, *camera);
    ui_.Draw();
    sprites_.EndFrame();
    texts_.EndFrame();
}

bool SdlRenderer::SavePng(const std::filesystem::path& file, std::string& error) const {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = std::string("no drawing surface: ") + SDL_GetError();
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        error = SDL_GetError();
        return false;
    }
    // From here `ok` carries a failure past the remaining steps to the one place that frees the
    // surface.
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                   shot->pitch) == 0;
    if (!ok) error = std::string("cannot read the frame: ") + SDL_GetError();
    // Window surfaces have no alpha of their own; the picture is opaque.
    for (int y = 0; ok && y < h; ++y) {
        // Rows lie pitch bytes apart, so the step is taken in bytes before the cast. Alpha is the
        // top byte: 0x00336699 becomes 0xFF336699.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
        for (int x = 0; x < w; ++x)
            row[x] |= 0xFF000000u;
    }
    if (ok && IMG_SavePNG(shot, file.c_str()) != 0) {
        error = std::string("cannot write ") + file.string() + ": " + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace sdl
