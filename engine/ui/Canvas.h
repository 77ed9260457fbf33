#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class RectTransform;
class Transform;

// The root of a screen-space overlay: its object sits at the screen centre, scaled so that the
// canvas is referenceWidth units wide whatever the screen, or, with a referenceHeight, at least
// referenceWidth x referenceHeight (a wide screen then widens the canvas instead of cutting its
// height). Widgets below it lay out in canvas units and end up in screen pixels. Canvases are root
// objects.
class Canvas : public Component {
public:
    float referenceWidth = 960.0f;
    float referenceHeight = 0.0f;  // 0: the width alone sets the scale

    float scaleFactor() const;
    glm::vec2 screenSize() const;
    // Adds the RectTransform on first use, laid out for the current screen.
    RectTransform& rectTransform();

    // Follows a changed screen size (children keep their anchored positions); cheap otherwise.
    void Refresh();

    // Enabled canvases in creation order: the order they are drawn and hit-tested in.
    static const std::vector<Canvas*>& liveCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // A window resized during a pause still lays its menu out anew.
    void UpdateWhilePaused() override { Refresh(); }

private:
    bool ScreenChanged() const;
    static void TellLayoutChanged(Transform& node);

    RectTransform* rect_ = nullptr;
    glm::ivec2 appliedScreen_{0};
    glm::vec2 appliedReference_{0.0f};
    bool applied_ = false;
    std::uint64_t serial_ = NextSerial();

    static std::uint64_t NextSerial();
};

}  // namespace engine
