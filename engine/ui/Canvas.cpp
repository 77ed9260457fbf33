/*
 * Keeps a canvas's root rect matched to the screen: one uniform scale is derived from the screen
 * and reference sizes, and the rect's size, position and scale follow from it. Awake, OnEnable,
 * LateUpdate and calls to rectTransform() lead to Refresh, which returns early unless the screen
 * or reference size differs from the one last applied. A relayout after the first also re-anchors
 * the children, then notifies the handlers below. Enabled canvases share one list, ordered by
 * serial number.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
std::vector<Canvas*>& Live() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

std::uint64_t Canvas::NextSerial() {
    static std::uint64_t next = 0;
    return next++;
}

// The smaller ratio wins, so both reference sizes fit. With 960 x 640 on a 1920 x 1080 screen the
// ratios are 2 and 1.6875: the scale is 1.6875 and the canvas about 1138 x 640 units. Without a
// reference width the scale is 1.
float Canvas::scaleFactor() const {
    if (referenceWidth <= 0.0f) return 1.0f;
    const float byWidth = static_cast<float>(Screen::width) / referenceWidth;
    if (referenceHeight <= 0.0f) return byWidth;
    return std::min(byWidth, static_cast<float>(Screen::height) / referenceHeight);
}

glm::vec2 Canvas::screenSize() const {
    return glm::vec2(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
}

RectTransform& Canvas::rectTransform() {
    if (!rect_) {
        rect_ = &RectTransform::Of(gameObject());
        rect_->canvas_ = this;
    }
    Refresh();
    return *rect_;
}

bool Canvas::ScreenChanged() const {
    return !applied_ || appliedScreen_ != glm::ivec2(Screen::width, Screen::height) ||
           appliedReference_ != glm::vec2(referenceWidth, referenceHeight);
}

void Canvas::Refresh() {
    // A minimised window reports no size: keep the last layout until it comes back.
    if (!rect_ || !ScreenChanged() || Screen::width <= 0 || Screen::height <= 0 ||
        referenceWidth <= 0.0f)
        return;
    const bool first = !applied_;
    // Marked first: the relayout below reads this canvas's rect again.
    applied_ = true;
    appliedScreen_ = {Screen::width, Screen::height};
    appliedReference_ = {referenceWidth, referenceHeight};

    const float scale = scaleFactor();
    // Read before the lines below overwrite the rect, since re-anchoring the children needs the
    // old extent as well as the new.
    const Rect before = rect_->RectIn(glm::vec2(0.0f));
    rect_->anchorMin = rect_->anchorMax = rect_->pivot = glm::vec2(0.5f);
    rect_->sizeDelta = screenSize() / scale;
    transform().SetPosition({screenSize() * 0.5f, 0.0f});
    transform().SetLocalScale({scale, scale, 1.0f});
    // Children placed before the first layout were placed in canvas units as they are.
    if (first) return;
    rect_->KeepChildrenAnchored(before, rect_->RectIn(glm::vec2(0.0f)));
    TellLayoutChanged(transform());
}

void Canvas::TellLayoutChanged(Transform& node) {
    for (const auto& component : node.gameObject().components()) {
        auto* handler = dynamic_cast<LayoutChangeHandler*>(component.get());
        if (handler && component->isActiveAndEnabled())
            GuardedCall(*component, "OnLayoutChanged", [handler] { handler->OnLayoutChanged(); });
    }
    // By index: a handler may add children; destroys wait for the end of the frame.
    for (std::size_t i = 0; i < node.childCount(); ++i)
        TellLayoutChanged(*node.GetChild(i));
}

const std::vector<Canvas*>& Canvas::liveCanvases() {
    return Live();
}

void Canvas::Awake() {
    rectTransform();
}

void Canvas::OnEnable() {
    auto& live = Live();
    // Inserting by serial puts a canvas that was disabled and enabled again back in its creation
    // place instead of last.
    auto at = std::upper_bound(live.begin(), live.end(), serial_,
                               [](std::uint64_t s, const Canvas* c) { return s < c->serial_; });
    live.insert(at, this);
    Refresh();
}

void Canvas::OnDisable() {
    std::erase(Live(), this);
}

void Canvas::LateUpdate() {
    Refresh();
}

}  // namespace engine
