/*
 * Keeps the value in text_ and mirrors it to the two Text components. Typed and assigned text both
 * go through SetText, which cuts, compares, shows and only then notifies. Update reads the
 * keyboard only while the field is focused.
 */
#include "engine/ui/InputField.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {

std::size_t InputField::limit() const {
    // A negative limit reads as none, like 0.
    return characterLimit > 0 ? static_cast<std::size_t>(characterLimit) : 0;
}

void InputField::SetText(std::string value) {
    utf8::Truncate(value, limit());
    if (value == text_) return;
    text_ = std::move(value);
    ShowText();
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (focused_) return;
    focused_ = true;
    ShowEnd(true);
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(&gameObject());
}

void InputField::DeactivateInputField() {
    // Return does not clear the selection, so a later OnDeselect can arrive here again; it must
    // not invoke onEndEdit twice.
    if (!focused_) return;
    focused_ = false;
    ShowEnd(false);
    // A copy: a listener clearing the field must not change what the later ones are told.
    const std::string finalText = text_;
    onEndEdit.Invoke(finalText);
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::Start() {
    ShowText();
}

void InputField::Update() {
    if (!focused_) return;
    TakeTypedText();
    // Focus is tested again because an onValueChanged listener may have ended the edit during
    // TakeTypedText.
    if (focused_ && Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::TakeTypedText() {
    const bool erase = Input::GetKeyDown(KeyCode::Backspace);
    if (Input::inputString().empty() && !erase)
        return;  // most frames: nothing typed, nothing copied
    std::string edited = text_;
    bool changed = utf8::AppendLimited(edited, Input::inputString(), limit());
    // The erase comes after the typed text: "ab" and Backspace in one frame add "a". PopBack
    // stands left of || so that it runs even when text was added.
    if (erase) changed = utf8::PopBack(edited) || changed;
    if (changed) SetText(std::move(edited));
}

void InputField::OnDisable() {
    // Hidden mid-edit: the edit is dropped without telling anyone.
    focused_ = false;
    ShowEnd(false);
}

void InputField::ShowEnd(bool end) {
    Text* shown = textComponent.get();
    if (!shown) return;
    // showingEnd_ records that the fit was swapped here, so a text set to ShrinkLineCutStart by
    // its owner is not turned into ShrinkLine afterwards.
    if (end && shown->fit == TextFit::ShrinkLine) {
        shown->fit = TextFit::ShrinkLineCutStart;
        showingEnd_ = true;
    } else if (!end && showingEnd_) {
        shown->fit = TextFit::ShrinkLine;
        showingEnd_ = false;
    }
}

void InputField::ShowText() {
    if (Text* shown = textComponent.get()) shown->text = text_;
    if (Text* hint = placeholder.get()) hint->SetEnabled(text_.empty());
}

}  // namespace engine
