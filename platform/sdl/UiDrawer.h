#pragma once

#include <SDL_render.h>

#include <glm/glm.hpp>

#include "platform/sdl/Quad.h"
#include "platform/sdl/TextTextures.h"

namespace engine {
class Image;
class InputField;
class RectTransform;
class Text;
class TextMesh;
class Transform;
}  // namespace engine

namespace sdl {

class Painter;
class SpriteTextures;

// Told of every text just before it is drawn, with the frame so far behind it: how layout
// checks see the texts as drawn. World labels (the names over the creatures) come first, as
// the world is drawn before the canvases.
class TextProbe {
public:
    virtual ~TextProbe() = default;
    // fontPixels: the size of the font as drawn on the screen, after any fitting.
    virtual void BeforeText(const engine::Text& text, const Quad& drawn, glm::vec4 colour,
                            float fontPixels) = 0;
    virtual void BeforeWorldText(const engine::TextMesh& /*text*/, const Quad& /*drawn*/,
                                 glm::vec4 /*colour*/, float /*fontPixels*/) {}
};

// Draws every live canvas in creation order, each one's widgets in hierarchy order (parents
// before children, earlier siblings first), the order GraphicRaycaster hit-tests in.
class UiDrawer {
public:
    // How much a held button's graphics are darkened.
    static constexpr float kPressedShade = 0.7f;

    UiDrawer(Painter& painter, SpriteTextures& sprites, TextTextures& texts);
    void Draw();
    // Null: none.
    void SetProbe(TextProbe* probe) { probe_ = probe; }

    // The widget's rect on the screen.
    static Quad RectQuad(const engine::RectTransform& rect);

private:
    struct TextPlace {
        TextTextures::Block block;
        Quad quad;
        float screenPixelsPerTexel = 0.0f;
    };

    void DrawNode(const engine::Transform& node, bool pressed);
    void DrawImage(engine::Image& image, glm::vec4 colour);
    void DrawSprite(const engine::Image& image, const Quad& quad, glm::vec4 colour);
    // The image's sprite at the quad's size; null for a plain image or a missing sprite.
    SDL_Texture* Texture(const engine::Image& image, const Quad& quad);
    void DrawText(engine::Text& text, glm::vec4 colour);
    void DrawCaret(const engine::InputField& field);
    TextPlace Place(engine::Text& text);

    Painter* painter_;
    SpriteTextures* sprites_;
    TextTextures* texts_;
    TextProbe* probe_ = nullptr;
};

}  // namespace sdl
