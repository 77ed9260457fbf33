#pragma once

#include <deque>
#include <string>

#include "engine/core/Ref.h"
#include "engine/platform/NativeDialog.h"

namespace engine {

class GameObject;

// The window's native dialog: a non-blocking overlay with labelled buttons, drawn by the game on
// a canvas of its own above the scene. The game goes on under it; the answer arrives on the frame
// of the click. A question still open when the scene changes is shown again in the new scene.
class OverlayDialog final : public NativeDialog {
public:
    void ShowSelectDialog(const std::string& title, const std::string& message,
                          const std::string& yesLabel, const std::string& noLabel,
                          Answer answer) override;
    void ShowSubmitDialog(const std::string& title, const std::string& message,
                          const std::string& okLabel, Answer answer) override;

    // Once per frame, after the engine's frame: puts the open question on screen if it is not.
    void Tick();
    std::size_t openQuestions() const { return questions_.size(); }
    // Answers the question on screen as its button would.
    void Respond(bool yes);

private:
    struct Question {
        std::string message;
        std::string yes;
        std::string no;  // empty: one button
        Answer answer;
    };
    void Build(const Question& q);

    std::deque<Question> questions_;
    Ref<GameObject> overlay_;
};

}  // namespace engine
