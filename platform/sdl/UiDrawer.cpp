/*
 * Draws the UI by walking each root canvas's hierarchy depth first, so later siblings and children
 * land on top. Each node's images and texts become quads: a local rect taken through the node's
 * world matrix to screen pixels. Images get their texture from SpriteTextures at the quad's own
 * pixel size, texts from TextTextures at a stepped font size scaled back to fit, and Painter does
 * the drawing. The pressed state of a button is handed down the walk as a darker shade. Place does
 * the text layout for both the text and the caret, so the two agree.
 */
#include "platform/sdl/UiDrawer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/RadialFill.h"
#include "platform/sdl/SizeBuckets.h"
#include "platform/sdl/SpriteTextures.h"
#include "platform/sdl/WorldDrawer.h"

namespace sdl {

namespace {

using engine::TextAnchor;

// 0, 1 or 2 from left to right: the number of halves of the free width left of the block, and also
// the align value given to TextTextures.
int Column(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return 0;
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return 1;
        default:
            return 2;
    }
}

// Counted from the top, 0 to 2, although local y grows upwards.
int Row(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return 0;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 1;
        default:
            return 2;
    }
}

// Where a block of this size sits in the rect for the alignment (local units).
glm::vec2 AlignedCorner(const engine::Rect& rect, glm::vec2 size, TextAnchor alignment) {
    // A 60 x 20 block in a 100 x 40 rect at the origin, MiddleCenter: x = 40 * 0.5 = 20, y = 40 -
    // 20 - 20 * 0.5 = 10. A block larger than the rect makes the free space negative, so a centred
    // one sticks out equally on both sides.
    const float free = rect.size.x - size.x;
    const float x = rect.min.x + free * 0.5f * static_cast<float>(Column(alignment));
    const float y =
        rect.max().y - size.y - (rect.size.y - size.y) * 0.5f * static_cast<float>(Row(alignment));
    return {x, y};
}

// The corner is transformed as a point, translation included, while the edges are the matrix's
// axis columns times the size, so rotation and scale carry over.
Quad LocalQuad(const glm::mat4& m, glm::vec2 corner, glm::vec2 size) {
    return Quad{glm::vec2(m * glm::vec4(corner, 0.0f, 1.0f)), glm::vec2(m[0]) * size.x,
                glm::vec2(m[1]) * size.y};
}

bool IsPressedButton(const engine::GameObject& object) {
    const auto* button = object.GetComponent<engine::Button>();
    return button && button->isActiveAndEnabled() && button->pressed();
}

}  // namespace

UiDrawer::UiDrawer(Painter& painter, SpriteTextures& sprites, TextTextures& texts)
    : painter_(&painter), sprites_(&sprites), texts_(&texts) {}

Quad UiDrawer::RectQuad(const engine::RectTransform& rect) {
    const engine::Rect r = rect.rect();
    return LocalQuad(rect.transform().localToWorldMatrix(), r.min, r.size);
}

void UiDrawer::Draw() {
    for (engine::Canvas* canvas : engine::Canvas::liveCanvases()) {
        const engine::Transform& root = canvas->transform();
        if (root.parent()) continue;  // drawn with its parent's hierarchy
        DrawNode(root, false);
    }
}

// An inactive object hides its whole subtree. Once a pressed button is met, everything below it is
// shaded too, so its label darkens with it; the shade leaves alpha alone.
void UiDrawer::DrawNode(const engine::Transform& node, bool pressed) {
    const engine::GameObject& object = node.gameObject();
    if (!object.activeInHierarchy()) return;
    pressed = pressed || IsPressedButton(object);
    const glm::vec4 shade = pressed ? glm::vec4(glm::vec3(kPressedShade), 1.0f) : glm::vec4(1.0f);
    for (const auto& owned : object.components()) {
        auto* graphic = dynamic_cast<engine::Graphic*>(owned.get());
        if (!graphic || !graphic->isActiveAndEnabled()) continue;
        if (auto* image = dynamic_cast<engine::Image*>(graphic)) {
            DrawImage(*image, image->color * shade);
        } else if (auto* text = dynamic_cast<engine::Text*>(graphic)) {
            DrawText(*text, text->color * shade);
        }
    }
    for (const engine::Transform* child : node.children())
        DrawNode(*child, pressed);
    // After the children, so the caret is on top of a text that sits below the field.
    const auto* field = object.GetComponent<engine::InputField>();
    if (field && field->isActiveAndEnabled() && field->isFocused()) DrawCaret(*field);
}

// The fill amount crops rather than squeezes: the picture stays in place and only part of it is
// shown.
void UiDrawer::DrawImage(engine::Image& image, glm::vec4 colour) {
    const Quad full = RectQuad(image.rectTransform());
    const float amount = image.fillAmount();
    switch (image.fillMethod) {
        case engine::Image::FillMethod::None:
            DrawSprite(image, full, colour);
            return;
        case engine::Image::FillMethod::Horizontal: {
            if (amount <= 0.0f) return;
            const bool fromRight = image.fillOrigin == 1;
            // Amount 0.25 from the right: u0 = 0.75, so the quad covers the right quarter and
            // shows the texture from 0.75 to 1.
            const float u0 = fromRight ? 1.0f - amount : 0.0f;
            const Quad part{full.origin + full.xEdge * u0, full.xEdge * amount, full.yEdge};
            // Asked for at the full size, not the part's; otherwise each change of the amount
            // would rasterise another texture.
            SDL_Texture* texture = Texture(image, full);
            if (texture) {
                painter_->Draw(texture, part, colour, u0, u0 + amount);
            } else {
                DrawSprite(image, part, colour);  // plain or magenta: no texture to crop
            }
            return;
        }
        case engine::Image::FillMethod::Radial360: {
            // The game's radial fills shade round buttons: the fan keeps inside the circle.
            const RadialFill fan(amount, image.fillOrigin, image.fillClockwise,
                                 RadialFill::Rim::Circle);
            if (fan.points().empty()) return;
            SDL_Texture* texture = Texture(image, full);
            // A null texture is also normal for an image without a sprite, which keeps its plain
            // colour; the name tells the two apart.
            const bool missing = !image.sprite.empty() && !texture;
            painter_->DrawFan(texture, full, fan.points(),
                              missing ? WorldDrawer::kMissingColour : colour);
            return;
        }
    }
}

void UiDrawer::DrawSprite(const engine::Image& image, const Quad& quad, glm::vec4 colour) {
    if (image.sprite.empty()) {
        painter_->Fill(quad, colour);
        return;
    }
    if (SDL_Texture* texture = Texture(image, quad)) {
        // Asked after Texture, because a failed load there is what marks the sprite missing. A
        // null texture for a sprite that is not missing means a size that draws nothing. The
        // magenta takes the image's alpha, so it fades along with it.
        painter_->Draw(texture, quad, colour);
    } else if (sprites_->IsMissing(image.sprite)) {
        painter_->Fill(quad, WorldDrawer::kMissingColour * glm::vec4(1, 1, 1, colour.w));
    }
}

SDL_Texture* UiDrawer::Texture(const engine::Image& image, const Quad& quad) {
    if (image.sprite.empty()) return nullptr;
    // Edge lengths rather than a bounding box, so a rotated image keeps the same texture size.
    const glm::vec2 pixels(glm::length(quad.xEdge), glm::length(quad.yEdge));
    return sprites_->Get(image.sprite, pixels, SpriteTextures::Fit::Exact);
}

UiDrawer::TextPlace UiDrawer::Place(engine::Text& text) {
    const engine::RectTransform& rect = text.rectTransform();
    const glm::mat4& m = rect.transform().localToWorldMatrix();
    const engine::Rect r = rect.rect();
    // fontSize is in canvas units; the matrix carries the canvas scale and any tween.
    const float pixelsPerUnit = glm::length(glm::vec2(m[1]));
    const int pixelSize = BucketUp(static_cast<float>(text.fontSize) * pixelsPerUnit);
    // A size that draws nothing gives 0 here instead of a division by zero; the lookup below then
    // returns an empty block.
    const float unitsPerPixel =
        pixelSize > 0 ? static_cast<float>(text.fontSize) / static_cast<float>(pixelSize) : 0;
    const int wrap = unitsPerPixel > 0 ? static_cast<int>(r.size.x / unitsPerPixel) : 0;
    TextPlace place;
    if (text.fit != engine::TextFit::Wrap && unitsPerPixel > 0) {
        TextTextures::Fit fit;
        fit.cut = engine::CutOf(text.fit);
        fit.box = glm::ivec2(r.size / unitsPerPixel);
        fit.leastPixelSize =
            static_cast<int>(static_cast<float>(text.leastFontSize()) / unitsPerPixel);
        place.block = texts_->GetFitted(text.text, pixelSize, Column(text.alignment), fit);
    } else {
        place.block = texts_->Get(text.text, pixelSize, Column(text.alignment), wrap);
    }
    // Back from texels to canvas units, so the stepped font size does not change how large the
    // text appears.
    const glm::vec2 size = glm::vec2(place.block.size) * unitsPerPixel;
    place.quad = LocalQuad(m, AlignedCorner(r, size, text.alignment), size);
    place.screenPixelsPerTexel = unitsPerPixel * pixelsPerUnit;
    return place;
}

void UiDrawer::DrawText(engine::Text& text, glm::vec4 colour) {
    const TextPlace place = Place(text);
    if (!place.block.texture) return;
    if (probe_)
        probe_->BeforeText(
            text, place.quad, colour,
            static_cast<float>(place.block.shownPixelSize) * place.screenPixelsPerTexel);
    painter_->Draw(place.block.texture, place.quad, colour);
}

void UiDrawer::DrawCaret(const engine::InputField& field) {
    // Blinks on the real clock: a paused game still edits names.
    if (std::fmod(engine::Time::unscaledTime, 1.0) >= 0.5) return;
    engine::Text* text = field.textComponent.get();
    if (!text || !text->isActiveAndEnabled()) return;
    const TextPlace place = Place(*text);
    const engine::RectTransform& rect = text->rectTransform();
    const glm::mat4& m = rect.transform().localToWorldMatrix();
    // Normalising a zero-length axis further down would give NaN.
    if (glm::length(glm::vec2(m[0])) < 1e-4f) return;  // scaled to nothing
    const float lineUnits = static_cast<float>(text->fontSize) * 1.2f;
    const engine::Rect r = rect.rect();
    // After the last character; an empty field puts it where the first would go.
    glm::vec2 corner = AlignedCorner(r, {0.0f, lineUnits}, text->alignment);
    Quad caret = LocalQuad(m, corner, {0.0f, lineUnits});
    // The right end of the rendered block, along the text's own direction.
    if (place.block.texture) caret.origin = place.quad.origin + place.quad.xEdge;
    // Normalised first, so the caret is 2 screen pixels wide at any canvas scale.
    caret.xEdge = glm::normalize(glm::vec2(m[0])) * 2.0f;
    // As tall as the rendered text; the height of 1.2 font sizes serves only when there is no
    // texture.
    if (place.block.texture) caret.yEdge = place.quad.yEdge;
    painter_->Fill(caret, text->color);
}

}  // namespace sdl
