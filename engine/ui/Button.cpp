#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerDown(const PointerEventData&) {
    ++pressCount_;
}

void Button::OnPointerUp(const PointerEventData&) {
    if (pressCount_ > 0) --pressCount_;
}

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable) onClick.Invoke();
}

void Button::OnDisable() {
    // Releases that happen while disabled never arrive.
    pressCount_ = 0;
}

}  // namespace engine
