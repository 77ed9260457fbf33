/*
 * Passes questions and notices to the platform's native dialog with translated button labels, and
 * writes the answer to a question into GameData.
 */
#include "src/hud/AndroidNativeManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/platform/NativeDialog.h"
#include "src/data/GameData.h"
#include "src/data/Texts.h"

void AndroidNativeManager::Awake() {
    if (instance && instance != this) {
        // A second manager removes its whole game object, so the first one stays in charge.
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

void AndroidNativeManager::OnDestroy() {
    // A rejected duplicate is destroyed too, and must not clear the first manager's pointer.
    if (instance == this) instance = nullptr;
}

void AndroidNativeManager::ShowSelectDialog(const std::string& text) {
    ++questionsAsked;
    engine::NativeDialog::Current().ShowSelectDialog("", text, Texts::Get(TextId::dialogYes),
                                                     Texts::Get(TextId::dialogNo), &OnSelectAnswer);
}

void AndroidNativeManager::ShowSubmitDialog(const std::string& text) {
    // A notice has a single button, so its callback has nothing to record.
    engine::NativeDialog::Current().ShowSubmitDialog("", text, Texts::Get(TextId::dialogClose),
                                                     [](bool) {});
}

void AndroidNativeManager::OnSelectAnswer(bool confirmed) {
    if (confirmed) {
        GameData::Rate();
    } else {
        GameData::SetRateState(true);
    }
}
