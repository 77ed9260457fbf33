#pragma once

#include <SDL_render.h>

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/sdl/Quad.h"

namespace sdl {

// The drawing primitives over an SDL_Renderer, in the engine's screen coordinates. Colours are
// RGBA in [0, 1] and modulate the texture. Quads wholly off the screen are skipped.
class Painter {
public:
    explicit Painter(SDL_Renderer* renderer);
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    ~Painter();

    SDL_Renderer* renderer() const { return renderer_; }
    // Reads the output size; call once per frame before drawing.
    void BeginFrame();

    void Clear(glm::vec4 colour);
    // The texture's columns from u0 to u1 (fractions of its width) stretched over the quad.
    void Draw(SDL_Texture* texture, const Quad& quad, glm::vec4 colour, float u0 = 0.0f,
              float u1 = 1.0f);
    void Fill(const Quad& quad, glm::vec4 colour);
    // A triangle fan whose points are given in the quad's unit square (first point the hub);
    // the texture, if any, is mapped over the whole quad.
    void DrawFan(SDL_Texture* texture, const Quad& quad, std::span<const glm::vec2> unitPoints,
                 glm::vec4 colour);

private:
    bool OffScreen(const Quad& quad) const;
    SDL_FPoint ToSdl(glm::vec2 p) const;

    SDL_Renderer* renderer_;
    SDL_Texture* white_ = nullptr;
    glm::ivec2 output_{0};
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace sdl
