#pragma once

#include <functional>
#include <string>

namespace engine {

// A two-button question (select) or a one-button notice (submit). Never blocks: the answer comes
// on a later frame, on the main thread, through the callback.
class NativeDialog {
public:
    using Answer = std::function<void(bool)>;

    virtual ~NativeDialog() = default;
    virtual void ShowSelectDialog(const std::string& title, const std::string& message,
                                  const std::string& yesLabel, const std::string& noLabel,
                                  Answer answer) = 0;
    virtual void ShowSubmitDialog(const std::string& title, const std::string& message,
                                  const std::string& okLabel, Answer answer) = 0;

    // The installed dialog; without one, questions are logged and never answered.
    static NativeDialog& Current();
    static void SetCurrent(NativeDialog* dialog);
};

}  // namespace engine
