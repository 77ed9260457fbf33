/*
 * Pairs questions with yes or no answers in the order each came, whichever side comes first. Ask
 * and Answer move matched pairs into due_, and Deliver calls their callbacks later. At most one of
 * open_ and early_ holds anything, since each is filled only when the other is empty.
 */
#include "platform/headless/ScriptedDialog.h"

#include "engine/core/Log.h"

namespace headless {

void ScriptedDialog::ShowSelectDialog(const std::string& title, const std::string& message,
                                      const std::string& yesLabel, const std::string& noLabel,
                                      NativeDialog::Answer answer) {
    Ask(title + " [" + yesLabel + " / " + noLabel + "]", message, std::move(answer));
}

void ScriptedDialog::ShowSubmitDialog(const std::string& title, const std::string& message,
                                      const std::string& okLabel, NativeDialog::Answer answer) {
    Ask(title + " [" + okLabel + "]", message, std::move(answer));
}

void ScriptedDialog::Ask(const std::string& title, const std::string& message,
                         NativeDialog::Answer answer) {
    engine::Log::Line("dialog: " + title + " " + message);
    if (!early_.empty()) {
        due_.emplace_back(std::move(answer), early_.front());
        early_.pop_front();
    } else if (standing_) {
        // Copied, not used up, so it also serves later questions that find no early answer.
        due_.emplace_back(std::move(answer), *standing_);
    } else {
        open_.push_back(std::move(answer));
    }
}

void ScriptedDialog::Answer(bool yes) {
    if (open_.empty()) {
        early_.push_back(yes);
        return;
    }
    due_.emplace_back(std::move(open_.front()), yes);
    open_.pop_front();
}

void ScriptedDialog::Deliver() {
    if (due_.empty()) return;
    // Swap first: an answer's callback may ask again.
    std::deque<std::pair<NativeDialog::Answer, bool>> now;
    now.swap(due_);
    // A question asked from a callback may append to due_, which would invalidate the iterators of
    // a loop over it.
    for (auto& [callback, yes] : now) {
        engine::Log::Line(yes ? "dialog answered: yes" : "dialog answered: no");
        if (callback) callback(yes);
    }
}

}  // namespace headless
