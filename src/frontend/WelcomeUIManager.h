/*
 * Component holding the welcome screen's widget links and the handlers behind them. Awake must run
 * before Start, as it sets up the instance through which coin changes reach RefreshCoinsText.
 */
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "src/data/SharedTypes.h"

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace engine

// The welcome screen: loads the profile, shows name, skin, coins and level, starts a match.
class WelcomeUIManager : public engine::Component {
public:
    // Set by the latest Awake and cleared in OnDestroy only by the component it points to.
    static inline WelcomeUIManager* instance = nullptr;

    engine::Button* relaxingButton = nullptr;
    engine::Button* battleButton = nullptr;
    engine::Button* headButton = nullptr;
    engine::InputField* nameInput = nullptr;
    engine::GameObject* skinPanel = nullptr;
    engine::Image* levelBar = nullptr;
    engine::Text* coinsText = nullptr;
    // Shows the player's level, written by InitTextInfo.
    engine::Text* xpText = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitNameAndHead();
    void InitTextInfo();
    void InitButton();
    void GotoGamePlay(GameMode mode);
    void GotoScene(const std::string& name);
    void GotoScene(int index);
    void SetName();
    void ShowSkinPanel();
    void CloseSkinPanel();
    void Colse(engine::GameObject& t);
    // Start calls this before any widget is filled from GameData.
    void LoadGamePlayData();
    void RefreshCoinsText();
};
