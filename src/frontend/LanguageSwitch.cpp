/*
 * Switches the language, stores its code and redraws the texts of the active scene, the welcome
 * screen and the match HUD, whichever of them exist.
 */
#include "src/frontend/LanguageSwitch.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PrefsStore.h"
#include "src/data/TextLabel.h"
#include "src/frontend/WelcomeUIManager.h"
#include "src/hud/UIManager.h"

void LanguageSwitch::Toggle() {
    Apply(Texts::Current() == Language::zh ? Language::en : Language::zh);
}

void LanguageSwitch::Apply(Language language) {
    // Set before the relabelling below, which would otherwise pick up the texts of the old
    // language.
    Texts::SetLanguage(language);
    engine::PrefsStore::Current().SetString(Texts::kPrefsKey, Texts::Code(language));
    engine::Log::Line(std::string("language: ") + Texts::Code(language));
    if (engine::Scene* scene = engine::SceneManager::GetActiveScene())
        TextLabel::RefreshAll(*scene);
    if (WelcomeUIManager* welcome = WelcomeUIManager::instance) welcome->InitTextInfo();
    if (UIManager* hud = UIManager::instance) hud->Relabel();
}
