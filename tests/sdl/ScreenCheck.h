#pragma once

#include <SDL_render.h>

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"
#include "platform/sdl/UiDrawer.h"

namespace engine {
class Scene;
class TextMesh;
}  // namespace engine
namespace sdl {
class SdlPlatform;
}

namespace sdltest {

// What a player must be able to read and press on any screen, checked on one frame drawn with the
// software renderer:
// - no two visible texts overlap, and none leaves its box or the screen (the extent as drawn,
//   after fitting or wrapping, with the font's own metrics);
// - every visible text has a contrast of at least 4.5:1 (WCAG) against the pixels drawn behind it;
// - every visible button lies wholly on the screen, and nothing drawn later covers its centre;
// - every world label (a name over a creature) stays within its box (its width limit, two lines
//   tall, centred on it), and on the screen where its box is; one wholly on the screen has the
//   contrast of a text against its own creature and the floor (where another creature or name
//   passes under it, it is not judged: the world moves). Labels may overlap the HUD.
// On a phone (Sizes given) also, in CSS pixels:
// - every visible text and world label is drawn at least minText tall (its font, after fitting);
// - every button is at least minTarget wide and tall, and at least minGap from the next one.
// What lies under the topmost full-screen layer (a dim overlay, the backdrop) counts as hidden.
class ScreenCheck final : public sdl::TextProbe {
public:
    static constexpr float kMinContrast = 4.5f;

    struct Sizes {
        float pixelsPerCss = 1.0f;  // the device pixel ratio the frame is drawn at
        float minText = 12.0f;
        float minTarget = 48.0f;
        float minGap = 12.0f;
    };

    // Draws the active scene once and returns one line per fault (none: the screen is fine).
    static std::vector<std::string> Run(sdl::SdlPlatform& platform, const engine::Scene& scene,
                                        std::optional<Sizes> sizes = std::nullopt);

    // WCAG 2 contrast ratio of two sRGB colours (components in [0, 1]).
    static float Contrast(glm::vec3 a, glm::vec3 b);

    void BeforeText(const engine::Text& text, const sdl::Quad& drawn, glm::vec4 colour,
                    float fontPixels) override;
    void BeforeWorldText(const engine::TextMesh& text, const sdl::Quad& drawn, glm::vec4 colour,
                         float fontPixels) override;

private:
    struct Drawn {
        const engine::Text* text;
        engine::Rect rect;  // screen pixels, origin bottom-left
        glm::vec4 colour;
        std::vector<Uint32> behind;  // ARGB under the rect, clipped to the screen
        float fontPixels;
    };

    struct Label {
        const engine::TextMesh* text;
        engine::Rect rect;                // as drawn, screen pixels
        std::optional<engine::Rect> box;  // none without a width limit
        glm::vec2 anchor;                 // the label's own point on the screen
        glm::vec4 colour;
        std::vector<Uint32> behind;
        float fontPixels;
    };

    ScreenCheck(SDL_Renderer* renderer, const engine::Scene& scene);
    // Whether another creature's sprite or name lies under the label.
    bool Crowded(const Label& l) const;
    // ARGB of the frame so far under the rect, clipped to the screen.
    std::vector<Uint32> Behind(const engine::Rect& rect) const;
    std::vector<std::string> Faults() const;
    void CheckText(const Drawn& d, std::vector<std::string>& faults) const;
    void CheckLabel(const Label& l, std::vector<std::string>& faults) const;
    void CheckButtons(std::vector<std::string>& faults) const;
    void CheckSize(const std::string& what, float fontPixels,
                   std::vector<std::string>& faults) const;

    SDL_Renderer* renderer_;
    const engine::Scene* scene_;
    glm::ivec2 screen_{0};
    std::vector<Drawn> texts_;
    std::vector<Label> labels_;
    std::optional<Sizes> sizes_;
};

}  // namespace sdltest
