/*
 * Draws one frame and lists what a player could not read or press in it. The drawer calls the
 * probe just before it draws a text or label, and the probe keeps the drawn extent, the colour and
 * the pixels already there, which the finished frame no longer shows. Once the frame is done,
 * Faults sets these records against the live UI tree, so the scene must not change between the
 * draw and the checks. Rects are in screen pixels with the origin at the bottom left; only the
 * pixel read-back turns them over for SDL.
 */
#include "ScreenCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "platform/sdl/SdlPlatform.h"

namespace sdltest {

namespace {

// Rounding of a drawn quad to whole pixels.
constexpr float kSlack = 1.0f;
// Antialiased corners of a panel may lie behind a line's ends.
constexpr float kContrastShareAllowed = 0.01f;

// Each ancestor's name is put in front as the loop climbs, so the path reads from the root down,
// as in "Canvas/Panel/Label".
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name;
    for (const engine::Transform* p = object.transform().parent(); p; p = p->parent())
        path.insert(0, p->gameObject().name + "/");
    return path;
}

// The start of a text, for a fault's line.
std::string Shown(const std::string& text) {
    std::string shown = text;
    engine::utf8::Truncate(shown, 24);
    // The sizes differ only when Truncate cut something, so a text that fits gets no dots.
    return shown.size() < text.size() ? shown + "..." : shown;
}

std::string Describe(const engine::Text& text) {
    return PathOf(text.gameObject()) + " \"" + Shown(text.text) + "\"";
}

std::string Px(const engine::Rect& r) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "[%.0f,%.0f %.0fx%.0f]", r.min.x, r.min.y, r.size.x,
                  r.size.y);
    return buffer;
}

// A Rect holds a corner and a size, not two corners, hence the subtraction.
engine::Rect Bounds(const sdl::Quad& q) {
    return {q.lo(), q.hi() - q.lo()};
}

// The outer rect is widened by the slack on each side: in an outer span of 0 to 100, an inner edge
// at 101 still passes and one at 101.5 does not.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max().x <= outer.max().x + kSlack && inner.max().y <= outer.max().y + kSlack;
}

// The shared area must be more than a pixel both wide and tall. Rects that only touch do not
// overlap, and for rects apart the difference is negative, so they need no case of their own.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    const glm::vec2 lo = glm::max(a.min, b.min);
    const glm::vec2 hi = glm::min(a.max(), b.max());
    return hi.x - lo.x > kSlack && hi.y - lo.y > kSlack;
}

// Undoes the sRGB curve, a straight line near black and a power above it, since luminance has to
// be summed from linear light: 0.5 becomes about 0.21.
float Linear(float c) {
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The weights add up to 1, so black gives 0 and white 1.
float Luminance(glm::vec3 c) {
    return 0.2126f * Linear(c.x) + 0.7152f * Linear(c.y) + 0.0722f * Linear(c.z);
}

// The alpha byte is dropped: 0xFFFF8000 gives about (1, 0.5, 0).
glm::vec3 Rgb(Uint32 argb) {
    return glm::vec3(static_cast<float>((argb >> 16) & 0xFF),
                     static_cast<float>((argb >> 8) & 0xFF), static_cast<float>(argb & 0xFF)) /
           255.0f;
}

// Empty when the ink reads against the pixels behind it, else how badly it does not: more than a
// sliver below the least contrast.
std::string PoorContrast(const std::vector<Uint32>& behind, glm::vec4 colour) {
    // Nothing was read when the rect lies wholly off the screen; CheckText reports such a text for
    // leaving the screen instead.
    if (behind.empty()) return {};
    std::size_t poor = 0;
    // 21 is the highest ratio there is, white on black: 1.05 / 0.05.
    float worst = 21.0f;
    const glm::vec3 ink(colour);
    for (Uint32 pixel : behind) {
        const glm::vec3 back = Rgb(pixel);
        // A translucent text is seen mixed with what lies behind it.
        const float contrast = ScreenCheck::Contrast(glm::mix(back, ink, colour.w), back);
        worst = std::min(worst, contrast);
        if (contrast < ScreenCheck::kMinContrast) ++poor;
    }
    // Judged by share, not by the worst pixel: of 10,000 pixels 90 poor ones pass and 110 do not.
    // The worst ratio only goes into the message.
    if (static_cast<float>(poor) <= kContrastShareAllowed * static_cast<float>(behind.size()))
        return {};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " (%.2f:1 at worst, %.0f%% below %.1f:1)", worst,
                  100.0f * static_cast<float>(poor) / static_cast<float>(behind.size()),
                  ScreenCheck::kMinContrast);
    return buffer;
}

// Every drawn Graphic in draw order: canvases in creation order, each one depth first.
void Walk(const engine::Transform& node, std::vector<const engine::Graphic*>& out) {
    const engine::GameObject& object = node.gameObject();
    // An inactive object hides its whole subtree, so the walk stops here and does not look at the
    // children.
    if (!object.activeInHierarchy()) return;
    for (const auto& owned : object.components()) {
        const auto* graphic = dynamic_cast<const engine::Graphic*>(owned.get());
        // A bare Graphic only takes presses (a joystick's reach): nothing of it is drawn.
        if (graphic && typeid(*graphic) == typeid(engine::Graphic)) continue;
        // A fully transparent graphic shows nothing, so it can neither cover a text nor count as a
        // full-screen layer.
        if (graphic && graphic->isActiveAndEnabled() && graphic->color.w > 0.0f)
            out.push_back(graphic);
    }
    // Children come after the node's own graphics, so a later place in the list means drawn on
    // top. FirstShown and the covering checks rest on this order.
    for (const engine::Transform* child : node.children())
        Walk(*child, out);
}

std::vector<const engine::Graphic*> DrawOrder() {
    std::vector<const engine::Graphic*> order;
    for (engine::Canvas* canvas : engine::Canvas::liveCanvases()) {
        // A canvas nested in another is reached by the walk of the outer one; starting from it as
        // well would list its graphics twice.
        if (!canvas->transform().parent()) Walk(canvas->transform(), order);
    }
    return order;
}

// A node counts as within itself, so callers need no separate test for the same object.
bool Within(const engine::Transform& node, const engine::Transform& root) {
    for (const engine::Transform* t = &node; t; t = t->parent()) {
        if (t == &root) return true;
    }
    return false;
}

// A layer that covers one of the text's own panels exactly (a button's recharge shade over its
// face) is part of that panel's face, under its texts on purpose.
bool FaceOfPanel(const engine::Graphic& image, const engine::Rect& rect,
                 const engine::Transform& text) {
    const engine::Transform* parent = image.transform().parent();
    // The layer must be a child of a panel that also holds the text; a layer from elsewhere is
    // judged as a cover even if its rect is the same.
    if (!parent || !Within(text, *parent)) return false;
    const auto* panel = parent->gameObject().GetComponent<engine::RectTransform>();
    if (!panel) return false;
    // Compared exactly, without the slack used elsewhere: a layer of any other size than the panel
    // is not taken for its face.
    return rect == panel->worldRect();
}

// What is drawn before the last full-screen layer (a backdrop, a dim overlay) is hidden by it.
std::size_t FirstShown(const std::vector<const engine::Graphic*>& order, glm::ivec2 size) {
    // Gives the index just after the last such layer. For a backdrop, a score, a dim layer and a
    // title the result is 3, so only the title counts as shown. It is 0 only when no layer fills
    // the screen, which Faults uses to tell whether the world can be seen.
    const engine::Rect screen{{0, 0}, glm::vec2(size)};
    std::size_t first = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (dynamic_cast<const engine::Text*>(order[i])) continue;
        const auto* rect = order[i]->gameObject().GetComponent<engine::RectTransform>();
        // The screen is the inner rect here: the layer has to contain it, and may fall short by
        // the slack at an edge.
        if (rect && Inside(screen, rect->worldRect())) first = i + 1;
    }
    return first;
}

}  // namespace

ScreenCheck::ScreenCheck(SDL_Renderer* renderer, const engine::Scene& scene)
    : renderer_(renderer), scene_(&scene) {
    SDL_GetRendererOutputSize(renderer_, &screen_.x, &screen_.y);
}

// The probe is a local object, so it has to be taken off the drawer before this returns, or the
// drawer would keep a pointer to a dead one. The sizes may be set at any point before Faults, as
// recording does not use them.
std::vector<std::string> ScreenCheck::Run(sdl::SdlPlatform& platform, const engine::Scene& scene,
                                          std::optional<Sizes> sizes) {
    ScreenCheck check(platform.renderer(), scene);
    check.sizes_ = sizes;
    platform.drawer().SetTextProbe(&check);
    platform.drawer().Draw(scene);
    SDL_RenderFlush(platform.renderer());
    platform.drawer().SetTextProbe(nullptr);
    return check.Faults();
}

float ScreenCheck::Contrast(glm::vec3 a, glm::vec3 b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter and equal
    // colours give 1. The 0.05 also keeps black from dividing by zero.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::vector<Uint32> ScreenCheck::Behind(const engine::Rect& rect) const {
    std::vector<Uint32> pixels;
    // Edges are rounded outwards, so partly covered pixels are read too, and then clipped to the
    // screen. A rect wholly outside leaves no area and the result empty.
    const int x0 = std::max(0, static_cast<int>(std::floor(rect.min.x)));
    const int x1 = std::min(screen_.x, static_cast<int>(std::ceil(rect.max().x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(rect.min.y)));
    const int y1 = std::min(screen_.y, static_cast<int>(std::ceil(rect.max().y)));
    if (x1 > x0 && y1 > y0) {
        // SDL counts rows from the top, so the upper edge becomes the start: on a screen 720 tall,
        // y 10 to 30 is read from row 690, 20 rows high. The rows come back top first, which does
        // not matter to PoorContrast, as it looks at pixels one by one.
        const SDL_Rect area{x0, screen_.y - y1, x1 - x0, y1 - y0};
        pixels.resize(static_cast<std::size_t>(area.w * area.h));
        SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), area.w * 4);
    }
    return pixels;
}

void ScreenCheck::BeforeText(const engine::Text& text, const sdl::Quad& drawn, glm::vec4 colour,
                             float fontPixels) {
    // The frame so far, under the text's rect: what it is read against.
    const engine::Rect rect = Bounds(drawn);
    // Only the text's address is kept, so the object must outlive the call to Faults. The pixels
    // are copied now, because the glyphs are about to be drawn over them.
    texts_.push_back({&text, rect, colour, Behind(rect), fontPixels});
}

void ScreenCheck::BeforeWorldText(const engine::TextMesh& text, const sdl::Quad& drawn,
                                  glm::vec4 colour, float fontPixels) {
    const engine::Rect rect = Bounds(drawn);
    const engine::Camera* camera = engine::Camera::main();
    // Without a camera the label has no place on the screen, so it is not recorded and not judged.
    if (!camera) return;
    // The label's box from its own limits, not from what the drawer made of them.
    const glm::mat4& m = text.transform().localToWorldMatrix();
    const glm::vec2 anchor = camera->WorldToScreenPoint(glm::vec3(m[3]));
    std::optional<engine::Rect> box;
    // The lengths of the matrix columns bring in the scale of the label and its parents. With a
    // maxWidth of 3, a characterSize of 0.5, no scaling and 40 pixels per unit, the box is 120 x
    // 40 pixels around the anchor.
    if (text.maxWidth > 0.0f) {
        const glm::vec2 size = glm::vec2(text.maxWidth * glm::length(glm::vec3(m[0])),
                                         2.0f * text.characterSize * glm::length(glm::vec3(m[1]))) *
                               camera->pixelsPerUnit();
        box = engine::Rect{anchor - size * 0.5f, size};
    }
    labels_.push_back({&text, rect, box, anchor, colour, Behind(rect), fontPixels});
}

std::vector<std::string> ScreenCheck::Faults() const {
    std::vector<std::string> faults;
    const std::vector<const engine::Graphic*> order = DrawOrder();
    const std::size_t firstShown = FirstShown(order, screen_);
    // The place in draw order, or order.size() for a graphic that is not in the list.
    auto place = [&](const engine::Graphic* g) {
        return static_cast<std::size_t>(std::find(order.begin(), order.end(), g) - order.begin());
    };
    std::vector<const Drawn*> visible;
    for (const Drawn& d : texts_) {
        const std::size_t at = place(d.text);
        // Drops texts missing from the walk and those under the last full-screen layer, so the
        // checks below see only what the player sees.
        if (at < order.size() && at >= firstShown) visible.push_back(&d);
    }
    for (std::size_t i = 0; i < visible.size(); ++i) {
        CheckText(*visible[i], faults);
        // Only what stands behind a text on purpose may share its place: its own panels.
        const std::size_t at = place(visible[i]->text);
        // Runs over images both below and above the text: one drawn earlier means that the text
        // has run onto it, one drawn later that it hides the text. The text's own ancestors and
        // exact faces of its panels are let through.
        for (std::size_t k = firstShown; k < order.size(); ++k) {
            const engine::Graphic* image = order[k];
            if (dynamic_cast<const engine::Text*>(image)) continue;
            if (Within(visible[i]->text->transform(), image->transform())) continue;
            const engine::Rect r =
                image->gameObject().GetComponent<engine::RectTransform>()->worldRect();
            if (!Overlap(r, visible[i]->rect)) continue;
            if (FaceOfPanel(*image, r, visible[i]->text->transform())) continue;
            faults.push_back((k < at ? "text runs over " : "text covered by ") +
                             PathOf(image->gameObject()) + ": " + Describe(*visible[i]->text));
        }
        // Starting at i + 1 reports each pair once and never sets a text against itself.
        for (std::size_t j = i + 1; j < visible.size(); ++j) {
            if (Overlap(visible[i]->rect, visible[j]->rect))
                faults.push_back("texts overlap: " + Describe(*visible[i]->text) + " " +
                                 Px(visible[i]->rect) + " and " + Describe(*visible[j]->text) +
                                 " " + Px(visible[j]->rect));
        }
    }
    // The world is drawn under the canvases: a full-screen layer hides it whole.
    if (firstShown == 0) {
        for (const Label& l : labels_)
            CheckLabel(l, faults);
    }
    CheckButtons(faults);
    return faults;
}

// The tests do not exclude each other, so one text can give several faults.
void ScreenCheck::CheckText(const Drawn& d, std::vector<std::string>& faults) const {
    const engine::Rect box =
        d.text->gameObject().GetComponent<engine::RectTransform>()->worldRect();
    if (!Inside(d.rect, box))
        faults.push_back("text leaves its box: " + Describe(*d.text) + " drawn " + Px(d.rect) +
                         " in " + Px(box));
    if (!Inside(d.rect, {{0, 0}, glm::vec2(screen_)}))
        faults.push_back("text leaves the screen: " + Describe(*d.text) + " " + Px(d.rect));
    if (const std::string poor = PoorContrast(d.behind, d.colour); !poor.empty())
        faults.push_back("text hard to read: " + Describe(*d.text) + poor);
    CheckSize(Describe(*d.text), d.fontPixels, faults);
}

void ScreenCheck::CheckSize(const std::string& what, float fontPixels,
                            std::vector<std::string>& faults) const {
    if (!sizes_) return;
    // Bucketed texture sizes round a font by a pixel either way.
    const float css = fontPixels / sizes_->pixelsPerCss;
    if (css + kSlack / sizes_->pixelsPerCss < sizes_->minText) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, " (%.1f CSS px, least %.0f)", css, sizes_->minText);
        faults.push_back("text too small: " + what + buffer);
    }
}

void ScreenCheck::CheckLabel(const Label& l, std::vector<std::string>& faults) const {
    const engine::Rect screen{{0, 0}, glm::vec2(screen_)};
    if (!Overlap(l.rect, screen)) return;  // a creature out of view
    const std::string what = PathOf(l.text->gameObject()) + " \"" + Shown(l.text->text) + "\"";
    CheckSize("world " + what, l.fontPixels, faults);
    if (l.box && !Inside(l.rect, *l.box))
        faults.push_back("world text leaves its box: " + what + " drawn " + Px(l.rect) + " in " +
                         Px(*l.box));
    // Near the screen's edge a label is cut as its creature is; one whose place is in view is not.
    const bool placeInView = l.box ? Inside(*l.box, screen) : Inside({l.anchor, {0, 0}}, screen);
    if (placeInView && !Inside(l.rect, screen))
        faults.push_back("world text leaves the screen: " + what + " " + Px(l.rect));
    // Contrast is judged only for a label wholly on the screen. Crowded comes last because it may
    // go through every object in the scene.
    if (!Inside(l.rect, screen) || Crowded(l)) return;
    if (const std::string poor = PoorContrast(l.behind, l.colour); !poor.empty())
        faults.push_back("world text hard to read: " + what + poor);
}

bool ScreenCheck::Crowded(const Label& l) const {
    // Climbs to the top of the label's tree: everything under that root counts as its own
    // creature, and its sprites do not make the label crowded.
    const engine::Transform* own = &l.text->transform();
    while (own->parent())
        own = own->parent();
    // Labels are told apart by their address in labels_, so two names with the same text still
    // count as two.
    for (const Label& other : labels_) {
        if (&other != &l && Overlap(other.rect, l.rect)) return true;
    }
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const float ppu = camera->pixelsPerUnit();
    for (const auto& object : scene_->objects()) {
        if (!object->activeInHierarchy() || Within(object->transform(), *own)) continue;
        // Drawing order is not looked at: a foreign sprite that overlaps the label excuses it
        // whether it lies above or below.
        const auto* sprite = object->GetComponent<engine::SpriteRenderer>();
        if (!sprite || !sprite->isActiveAndEnabled() || sprite->color.w <= 0.0f) continue;
        // The sprite's quad as the world drawer lays it.
        const glm::mat4& m = object->transform().localToWorldMatrix();
        sdl::Quad q;
        // The matrix columns carry turn and scale, so the edges follow a rotated sprite. The
        // origin steps back from the sprite's position by its pivot: an unturned 80 x 80 quad at
        // (200, 100) with pivot (0.5, 0.5) starts at (160, 60).
        q.xEdge = glm::vec2(m[0]) * (sprite->size.x * sprite->drawScale.x * ppu);
        q.yEdge = glm::vec2(m[1]) * (sprite->size.y * sprite->drawScale.y * ppu);
        q.origin = camera->WorldToScreenPoint(glm::vec3(m[3])) - q.xEdge * sprite->pivot.x -
                   q.yEdge * sprite->pivot.y;
        if (Overlap(Bounds(q), l.rect)) return true;
    }
    return false;
}

void ScreenCheck::CheckButtons(std::vector<std::string>& faults) const {
    const std::vector<const engine::Graphic*> order = DrawOrder();
    const engine::Rect screen{{0, 0}, glm::vec2(screen_)};
    const std::size_t firstShown = FirstShown(order, screen_);
    std::vector<std::pair<const engine::GameObject*, engine::Rect>> targets;
    // Buttons are found through the drawn graphics on their own object, so one with no visible
    // graphic there is not looked at.
    for (std::size_t i = firstShown; i < order.size(); ++i) {
        const engine::GameObject& object = order[i]->gameObject();
        // Walk lists the graphics of one object side by side, so a look at the entry before is
        // enough to tell whether this button has been handled.
        const auto* button = object.GetComponent<engine::Button>();
        // One look per button: at its first graphic.
        if (!button || !button->isActiveAndEnabled() ||
            (i > firstShown && &order[i - 1]->gameObject() == &object))
            continue;
        const engine::RectTransform& rect = *object.GetComponent<engine::RectTransform>();
        const engine::Rect r = rect.worldRect();
        if (!Inside(r, screen))
            faults.push_back("button off the screen: " + PathOf(object) + " " + Px(r));
        if (sizes_) {
            const glm::vec2 css = r.size / sizes_->pixelsPerCss;
            // The shorter side decides, and the slack here is a whole CSS pixel: at ratio 2 a
            // button of 92 x 120 pixels is 46 x 60, and 46 + 1 is still under 48.
            if (std::min(css.x, css.y) + kSlack < sizes_->minTarget) {
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, " (%.0fx%.0f CSS px, least %.0f)", css.x,
                              css.y, sizes_->minTarget);
                faults.push_back("button too small: " + PathOf(object) + buffer);
            }
            // Filled only when sizes are given, so the gap loop at the end has no pairs without
            // them and may read sizes_ unchecked.
            targets.emplace_back(&object, r);
        }
        const glm::vec2 centre = r.center();
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            const engine::GameObject& other = order[j]->gameObject();
            if (Within(other.transform(), object.transform())) continue;  // its own label, icon
            const auto* otherRect = other.GetComponent<engine::RectTransform>();
            if (otherRect && otherRect->Contains(centre)) {
                faults.push_back("button covered: " + PathOf(object) + " under " + PathOf(other));
                // The first cover is enough: one button gives at most one fault of this kind.
                break;
            }
        }
        // Asks the input side as well, since the list above leaves out graphics that take presses
        // without being drawn. A hit on the button itself or on anything below it is fine.
        const engine::Graphic* hit = engine::GraphicRaycaster::Raycast(centre);
        if (!hit || !Within(hit->transform(), object.transform()))
            faults.push_back("button does not take a press at its centre: " + PathOf(object) +
                             (hit ? " (" + PathOf(hit->gameObject()) + " does)" : ""));
    }
    // A thumb that misses one button must not land on the next.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        for (std::size_t j = i + 1; j < targets.size(); ++j) {
            const auto& [a, ra] = targets[i];
            const auto& [b, rb] = targets[j];
            // A button nested in another shares its area on purpose, so the gap between the two
            // means nothing.
            if (Within(a->transform(), b->transform()) || Within(b->transform(), a->transform()))
                continue;
            // Each gap is negative where the two overlap on that axis, and the larger one counts.
            // Buttons in one row at x 0 to 100 and 110 to 210 are 10 apart; at ratio 1 and a least
            // gap of 12 that is a fault, since 10 + 1 is below 12.
            const float gx = std::max(ra.min.x - rb.max().x, rb.min.x - ra.max().x);
            const float gy = std::max(ra.min.y - rb.max().y, rb.min.y - ra.max().y);
            const float css = std::max(gx, gy) / sizes_->pixelsPerCss;
            if (css + kSlack < sizes_->minGap) {
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, " (%.0f CSS px apart, least %.0f)", css,
                              sizes_->minGap);
                faults.push_back("buttons too close: " + PathOf(*a) + " and " + PathOf(*b) +
                                 buffer);
            }
        }
    }
}

}  // namespace sdltest
