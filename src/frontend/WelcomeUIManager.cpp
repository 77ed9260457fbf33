/*
 * Runs the welcome screen from start-up to the hand-over to a match. Awake registers the component
 * with GameData's coin listener, then Start loads the profile, fills the widgets from GameData,
 * wires the buttons and fetches the computer players' names if none are held yet. GameData is the
 * shared state: button presses write the game mode there before ScreenFlow is told to move on, and
 * coin changes come back through the listener. The widget pointers that get used are checked
 * first, so a scene may leave them unset.
 */
#include "src/frontend/WelcomeUIManager.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "src/analytics/GameAnalyticsManager.h"
#include "src/analytics/UmengAnalyticsManager.h"
#include "src/data/GameData.h"
#include "src/data/GameDataManager.h"
#include "src/data/PlayerNameManager.h"
#include "src/data/ProfileLoader.h"
#include "src/data/Texts.h"
#include "src/flow/ScreenFlow.h"

void WelcomeUIManager::Awake() {
    instance = this;
    // The lambda captures nothing and looks up instance on each call, so it never holds a pointer
    // to a destroyed screen.
    GameData::coinsListener = [] {
        if (instance) instance->RefreshCoinsText();
    };
    GameData::InitSkinData();
    engine::Log::Line("path" + engine::Files::DataPath().string());
}

void WelcomeUIManager::OnDestroy() {
    // If a newer screen has already taken over instance, the listener now serves that one and must
    // stay.
    if (instance != this) return;
    instance = nullptr;
    GameData::coinsListener = nullptr;
}

void WelcomeUIManager::Start() {
    // Loading comes first because the two calls after it copy GameData's values into the widgets.
    LoadGamePlayData();
    InitNameAndHead();
    InitTextInfo();
    InitButton();
    GameAnalyticsManager::Init();
    UmengAnalyticsManager::Init();
    // The names live in GameData, not in this component, so a later visit to this screen finds
    // them and skips the read.
    if (!GameData::playNames || GameData::playNames->empty()) {
        std::string text = PlayerNameManager::ReadTextFromResource("PlayerName");
        if (text.empty()) {
            // One empty name would leave every computer Body nameless; without a list the arena
            // numbers them.
            engine::Log::Line(
                "no computer player names in the resource PlayerName: the computer Bodies are "
                "named Bot1 and on");
        } else {
            std::vector<std::string> names = PlayerNameManager::GetLevelStrings(text, "\n");
            // Logged before the move, since names can't be relied on for its size afterwards.
            engine::Log::Line("init playname  " + std::to_string(names.size()));
            GameData::playNames = std::move(names);
        }
    }
}

void WelcomeUIManager::LoadGamePlayData() {
    ProfileLoader::Load();
}

void WelcomeUIManager::InitNameAndHead() {
    if (nameInput) nameInput->SetText(GameData::GetPlayerName());
    if (headButton) {
        if (auto* image = headButton->gameObject().GetComponent<engine::Image>()) {
            // The sprite is set before SetNativeSize, which takes the size from the image's
            // current sprite.
            image->sprite = "Character/" + GameData::GetSkinName();
            image->SetNativeSize();
        }
    }
}

void WelcomeUIManager::InitTextInfo() {
    RefreshCoinsText();
    if (xpText) Texts::Format(xpText->text, TextId::level, {{Slot::level, GameData::GetLevel()}});
}

// Meant to run once per screen, from Start. The listeners capture this, so the buttons must not
// call them after this component is gone.
void WelcomeUIManager::InitButton() {
    if (relaxingButton)
        relaxingButton->onClick.AddListener([this] { GotoGamePlay(GameMode::relaxing); });
    if (battleButton) battleButton->onClick.AddListener([this] { GotoGamePlay(GameMode::battle); });
    if (headButton) headButton->onClick.AddListener([this] { ShowSkinPanel(); });
}

void WelcomeUIManager::GotoGamePlay(GameMode mode) {
    // Stored before the flow is told, because the match's components read the mode from GameData
    // when they start.
    GameData::gameMode = mode;
    flow::Finished(flow::Finish::startMatch);
}

void WelcomeUIManager::GotoScene(const std::string& name) {
    flow::GoTo(name);
}

void WelcomeUIManager::GotoScene(int index) {
    flow::GoTo(index);
}

void WelcomeUIManager::SetName() {
    if (nameInput) GameData::SetPlaterName(nameInput->text());
}

void WelcomeUIManager::ShowSkinPanel() {
    if (skinPanel) skinPanel->SetActive(true);
}

void WelcomeUIManager::CloseSkinPanel() {
    if (skinPanel) skinPanel->SetActive(false);
    // The skin may have changed while the panel was open, so the head is drawn again; the name
    // field is also set back to the stored name.
    InitNameAndHead();
}

// Hides whichever object it is given and, unlike CloseSkinPanel, leaves the name and head as they
// are.
void WelcomeUIManager::Colse(engine::GameObject& t) {
    t.SetActive(false);
}

void WelcomeUIManager::RefreshCoinsText() {
    if (coinsText) coinsText->text = std::to_string(GameData::GetCoins());
}
