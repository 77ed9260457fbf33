#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/platform/NativeDialog.h"

namespace engine {

class Button;
class GameObject;

// The window's native dialog: a non-blocking overlay with labelled buttons, drawn by the game on
// a canvas of its own above the scene. The game goes on under it; the answer arrives on the frame
// of the click. A question still open when the scene changes is shown again in the new scene.
// It stands at the top of the screen, clear of the middle where a game shows what the question
// follows (a results panel's own line), and its buttons take no input for a short grace, so a
// tap meant for what was under it does not answer it.
class OverlayDialog final : public NativeDialog {
public:
    static constexpr float kPanelHeight = 200.0f;  // canvas units, of 540
    static constexpr float kTopMargin = 8.0f;
    float inputGrace = 0.5f;  // seconds of real time
    void ShowSelectDialog(const std::string& title, const std::string& message,
                          const std::string& yesLabel, const std::string& noLabel,
                          Answer answer) override;
    void ShowSubmitDialog(const std::string& title, const std::string& message,
                          const std::string& okLabel, Answer answer) override;

    // Once per frame, after the engine's frame: puts the open question on screen if it is not.
    void Tick();
    std::size_t openQuestions() const { return questions_.size(); }
    // The question on screen takes presses on its buttons.
    bool takesInput() const { return takesInput_; }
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
    std::vector<Ref<Button>> buttons_;
    double shownAt_ = 0.0;
    bool takesInput_ = false;
};

}  // namespace engine
