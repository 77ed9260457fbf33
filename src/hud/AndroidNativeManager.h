#pragma once

#include <string>

#include "engine/core/Component.h"

// The game's side of the native dialogs: labels, the feedback question and its answer.
class AndroidNativeManager : public engine::Component {
public:
    static inline AndroidNativeManager* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void ShowSelectDialog(const std::string& text);
    void ShowSubmitDialog(const std::string& text);
    // How many questions this process has asked (the headless summary reports it).
    static inline int questionsAsked = 0;

private:
    // Not bound to a manager: an answer that arrives after a scene change is still recorded.
    static void OnSelectAnswer(bool confirmed);
};
