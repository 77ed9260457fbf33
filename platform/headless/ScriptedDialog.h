#pragma once

#include <deque>
#include <optional>

#include "engine/platform/NativeDialog.h"

namespace headless {

// Questions wait for an answer from the input script (or a standing answer from the command
// line); each answer reaches its callback on the frame after it was given, never inside the call
// that asked.
class ScriptedDialog final : public engine::NativeDialog {
public:
    void ShowSelectDialog(const std::string& title, const std::string& message,
                          const std::string& yesLabel, const std::string& noLabel,
                          Answer answer) override;
    void ShowSubmitDialog(const std::string& title, const std::string& message,
                          const std::string& okLabel, Answer answer) override;

    // The oldest open question gets this answer (kept for the next question if none is open).
    void Answer(bool yes);
    void SetStandingAnswer(std::optional<bool> yes) { standing_ = yes; }
    // Called once per frame: delivers the answers due.
    void Deliver();
    std::size_t openQuestions() const { return open_.size(); }

private:
    void Ask(const std::string& title, const std::string& message, NativeDialog::Answer answer);

    std::deque<NativeDialog::Answer> open_;
    std::deque<bool> early_;
    std::deque<std::pair<NativeDialog::Answer, bool>> due_;
    std::optional<bool> standing_;
};

}  // namespace headless
