#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Calls its listeners when clicked. Needs a Graphic on its object or below it to be hit. A click
// counts only when its press, too, came while the button was interactable: a press made before
// the button took input does not click it on release.
class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
public:
    UiEvent<> onClick{*this, "onClick"};
    bool interactable = true;

    // Held down by at least one pointer: the renderer's pressed look.
    bool pressed() const { return interactable && pressCount_ > 0; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    void OnDisable() override;

private:
    int pressCount_ = 0;         // two fingers may hold it at once
    int armedPresses_ = 0;       // held presses that began while interactable
    bool releaseArmed_ = false;  // the release just sent was of such a press
};

}  // namespace engine
