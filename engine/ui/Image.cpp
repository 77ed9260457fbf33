#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSizes.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    fillAmount_ = amount > 0.0f ? std::min(amount, 1.0f) : 0.0f;
}

void Image::SetNativeSize() {
    RectTransform& rect = rectTransform();
    // A stretched rect would add the sprite size to the parent's span.
    rect.anchorMax = rect.anchorMin;
    rect.sizeDelta = SpriteSizes::Of(sprite);
}

}  // namespace engine
