#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

// A one-line text entry. A click focuses it; while focused it takes the frame's typed text,
// Backspace removes one code point and Return ends the edit, as does a press anywhere else. A value
// fitted to its box with ShrinkLine shows its end while focused, where the typing happens.
class InputField : public Component,
                   public PointerClickHandler,
                   public SelectHandler,
                   public DeselectHandler {
public:
    Ref<Text> textComponent;  // shows the value, optional
    Ref<Text> placeholder;    // shown while the value is empty, optional
    int characterLimit = 0;   // in code points; 0 = none
    UiEvent<const std::string&> onValueChanged{*this, "onValueChanged"};
    UiEvent<const std::string&> onEndEdit{*this, "onEndEdit"};

    const std::string& text() const { return text_; }
    // Cut to the limit; tells onValueChanged if that changed anything.
    void SetText(std::string value);
    bool isFocused() const { return focused_; }

    // Focuses and selects it, so a press elsewhere ends the edit.
    void ActivateInputField();
    // Ends the edit: onEndEdit with the final text.
    void DeactivateInputField();

    void OnPointerClick(const PointerEventData& data) override;
    void OnSelect() override {}
    void OnDeselect() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void TakeTypedText();
    void ShowText();
    std::size_t limit() const;

    void ShowEnd(bool end);

    std::string text_;
    bool focused_ = false;
    bool showingEnd_ = false;
};

}  // namespace engine
