#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerDown(const PointerEventData&) {
    ++pressCount_;
    if (interactable) ++armedPresses_;
}

void Button::OnPointerUp(const PointerEventData&) {
    if (pressCount_ > 0) --pressCount_;
    // The up comes before its click; which press ended is not told, so count down the armed ones.
    releaseArmed_ = armedPresses_ > 0;
    if (armedPresses_ > 0) --armedPresses_;
}

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable && releaseArmed_) onClick.Invoke();
    releaseArmed_ = false;
}

void Button::OnDisable() {
    // Releases that happen while disabled never arrive.
    pressCount_ = 0;
    armedPresses_ = 0;
    releaseArmed_ = false;
}

}  // namespace engine
