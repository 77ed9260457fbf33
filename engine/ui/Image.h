#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A sprite stretched over the rect, optionally drawn only in part (bars, cooldown dials).
class Image : public Graphic {
public:
    enum class FillMethod { None, Horizontal, Radial360 };

    std::string sprite;  // resource name; empty draws a plain quad in the colour
    FillMethod fillMethod = FillMethod::None;
    // Horizontal: 0 fills from the left, 1 from the right. Radial360: 0 bottom, 1 right, 2 top,
    // 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1]; NaN reads as empty.
    void SetFillAmount(float amount);

    // Fixed size at the sprite's pixel size (a stretched rect is collapsed to its min anchor).
    void SetNativeSize();

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
