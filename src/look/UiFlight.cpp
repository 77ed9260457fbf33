/*
 * Moves a fixed set of images from start to end on one shared clock, each after its own delay.
 * Play rewinds the clock and hides the pieces; Update then shows, moves and hides each one, and
 * stops once none is waiting or in flight.
 */
#include "src/look/UiFlight.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
void Show(engine::Image* image, bool shown) {
    if (image && image->gameObject().activeSelf() != shown) image->gameObject().SetActive(shown);
}
}  // namespace

void UiFlight::Play() {
    elapsed_ = 0.0;
    playing_ = true;
    ++plays_;
    for (const Piece& p : pieces) {
        Show(p.image, false);
        if (!p.image) continue;
        // A fading flight leaves its pieces nearly transparent, so a replay has to restore them.
        p.image->color.w = 1.0f;
        engine::RectTransform::Of(p.image->gameObject()).SetAnchoredPosition(p.from);
    }
}

void UiFlight::Ring(glm::vec2 centre, float radius, float angle) {
    // Divides the full turn evenly: four pieces sit a quarter turn apart.
    const float step = pieces.empty() ? 0.0f : 6.2831853f / static_cast<float>(pieces.size());
    for (Piece& p : pieces) {
        p.from = centre;
        p.to = centre + radius * glm::vec2(std::cos(angle), std::sin(angle));
        angle += step;
    }
}

void UiFlight::Update() {
    if (!playing_) return;
    elapsed_ += engine::Time::unscaledDeltaTime;
    bool flying = false;
    for (const Piece& p : pieces) {
        if (!p.image) continue;
        const double t =
            (elapsed_ - p.delay) / static_cast<double>(duration > 0.0f ? duration : 1.0f);
        // A piece still in its delay counts as flying; otherwise playing_ would drop before it set
        // off.
        if (t < 0.0) {
            flying = true;
            continue;
        }
        if (t >= 1.0) {
            Show(p.image, false);
            continue;
        }
        flying = true;
        Show(p.image, true);
        const float s = static_cast<float>(t);
        const float eased = 1.0f - (1.0f - s) * (1.0f - s);  // fast away, gentle arrival
        glm::vec2 at = glm::mix(p.from, p.to, eased);
        // The parabola is zero at both ends and reaches exactly `arc` where eased is 0.5.
        at.y += arc * 4.0f * eased * (1.0f - eased);
        engine::RectTransform::Of(p.image->gameObject()).SetAnchoredPosition(at);
        if (fade) p.image->color.w = 1.0f - s;
    }
    playing_ = flying;
}
