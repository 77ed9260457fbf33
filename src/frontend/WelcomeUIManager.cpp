#include "src/frontend/WelcomeUIManager.h"

#include <chrono>
#include <ctime>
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
#include "src/data/FileManager.h"
#include "src/data/GameData.h"
#include "src/data/GameDataManager.h"
#include "src/data/PlayerNameManager.h"
#include "src/frontend/Common.h"

namespace {

// A profile that cannot be read is kept for a person to look at, never overwritten.
void KeepAside(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    std::filesystem::path aside = file;
    aside += std::string(".corrupt-") + stamp;
    for (int n = 1; std::filesystem::exists(aside); ++n) {
        aside = file;
        aside += std::string(".corrupt-") + stamp + "-" + std::to_string(n);
    }
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    engine::Log::Line("the profile " + file.string() + " is not readable: kept as " +
                      aside.filename().string() +
                      (error ? " (could not move it: " + error.message() + ")" : "") +
                      "; starting a new profile");
}

}  // namespace

void WelcomeUIManager::Awake() {
    instance = this;
    GameData::InitSkinData();
    engine::Log::Line("path" + engine::Files::DataPath().string());
}

void WelcomeUIManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void WelcomeUIManager::Start() {
    LoadGamePlayData();
    InitNameAndHead();
    InitTextInfo();
    InitButton();
    GameAnalyticsManager::Init();
    UmengAnalyticsManager::Init();
    if (!GameData::playNames || GameData::playNames->empty()) {
        std::string text = PlayerNameManager::ReadTextFromResource("PlayerName");
        std::vector<std::string> names = PlayerNameManager::GetLevelStrings(text, "\n");
        engine::Log::Line("init playname  " + std::to_string(names.size()));
        GameData::playNames = std::move(names);
    }
}

void WelcomeUIManager::LoadGamePlayData() {
    const std::string text = FileManager::LoadText(GameDataManager::savaPath);
    std::optional<PlayerData> loaded;
    if (text != "null") {
        loaded = GameDataManager::GetPlayerData(text);
        if (!loaded) KeepAside(engine::Files::DataPath() / GameDataManager::savaPath);
    }
    if (loaded) {
        GameDataManager::playerData = std::move(loaded);
    } else {
        GameDataManager::playerData = GameDataManager::NewProfile();
        GameDataManager::OneTouchSave();
    }
    const PlayerData& data = *GameDataManager::playerData;
    GameData::SetCoins(data.coinsNumber);
    const std::string name = data.playerName;
    const std::string skin = data.selectSkinName;
    GameData::SetPlaterName(name);
    GameData::SetSkin(skin);
}

void WelcomeUIManager::InitNameAndHead() {
    if (nameInput) nameInput->SetText(GameData::GetPlayerName());
    if (headButton) {
        if (auto* image = headButton->gameObject().GetComponent<engine::Image>()) {
            image->sprite = "Character/" + GameData::GetSkinName();
            image->SetNativeSize();
        }
    }
}

void WelcomeUIManager::InitTextInfo() {
    RefreshCoinsText();
    if (xpText) xpText->text = "Lv." + std::to_string(GameData::GetLevel());
}

void WelcomeUIManager::InitButton() {
    if (relaxingButton)
        relaxingButton->onClick.AddListener([this] { GotoGamePlay(GameMode::relaxing); });
    if (battleButton) battleButton->onClick.AddListener([this] { GotoGamePlay(GameMode::battle); });
    if (headButton) headButton->onClick.AddListener([this] { ShowSkinPanel(); });
}

void WelcomeUIManager::GotoGamePlay(GameMode mode) {
    GameData::gameMode = mode;
    Common::GotoScenes(std::string("Play"));
}

void WelcomeUIManager::GotoScene(const std::string& name) {
    Common::GotoScenes(name);
}

void WelcomeUIManager::GotoScene(int index) {
    Common::GotoScenes(index);
}

void WelcomeUIManager::SetName() {
    if (nameInput) GameData::SetPlaterName(nameInput->text());
}

void WelcomeUIManager::ShowSkinPanel() {
    if (skinPanel) skinPanel->SetActive(true);
}

void WelcomeUIManager::CloseSkinPanel() {
    if (skinPanel) skinPanel->SetActive(false);
    InitNameAndHead();
}

void WelcomeUIManager::Colse(engine::GameObject& t) {
    t.SetActive(false);
}

void WelcomeUIManager::RefreshCoinsText() {
    if (coinsText) coinsText->text = std::to_string(GameData::GetCoins());
}
