#include "src/frontend/WelcomeUIManager.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/PrefsStore.h"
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

// A save file far larger than any profile is not one; carrying it along would only slow every save.
constexpr std::size_t kMaxProfileBytes = 1 << 20;

// A profile that cannot be read is kept for a person to look at, never overwritten.
void KeepAside(const std::filesystem::path& file, const std::string& why) {
    const std::filesystem::path aside = engine::Files::AsideName(file);
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    engine::Log::Line("the profile " + file.string() + " " + why + ": kept as " +
                      aside.filename().string() +
                      (error ? " (could not move it: " + error.message() + ")" : "") +
                      "; starting a new profile with what the preferences hold");
}

// A profile read in part: the next save drops what could not be read, so the text is copied first.
void KeepCopy(const std::filesystem::path& file, const std::string& text,
              const std::vector<std::string>& unusable) {
    std::string names;
    for (const std::string& name : unusable)
        names += (names.empty() ? "" : ", ") + name;
    const std::filesystem::path aside = engine::Files::AsideName(file);
    const bool kept = engine::Files::WriteAtomic(aside, text);
    engine::Log::Line("the profile " + file.string() + " has unusable values (" + names + "): " +
                      (kept ? "kept a copy as " + aside.filename().string()
                            : std::string("could not keep a copy")) +
                      "; they come from the preferences, else a new profile's");
}

// The preferences are read for everything the game shows, so when the file cannot say a value
// the store's own is the player's, and a broken file must not wipe it.
void FromPreferences(PlayerData& data, const std::vector<std::string>* only) {
    auto wanted = [only](const char* member) {
        return !only || std::find(only->begin(), only->end(), member) != only->end();
    };
    engine::PrefsStore& prefs = engine::PrefsStore::Current();
    if (wanted("coinsNumber"))
        data.coinsNumber = prefs.GetInt(GameData::keyCoinNunber, data.coinsNumber);
    if (wanted("playerName"))
        data.playerName = prefs.GetString(GameData::keyPlayerName, data.playerName);
    if (wanted("level")) data.level = prefs.GetInt(GameData::keyPlayerLevel, data.level);
    if (wanted("PresentXpCount"))
        data.PresentXpCount = prefs.GetInt(GameData::keyXPCount, data.PresentXpCount);
    if (wanted("selectSkinName")) {
        const std::string skin = prefs.GetString(GameData::keyPlayerSkinName, data.selectSkinName);
        if (GameData::skinCostList.contains(skin)) data.selectSkinName = skin;
    }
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
        if (text.empty()) {
            // One empty name would leave every computer Body nameless; without a list the arena
            // numbers them.
            engine::Log::Line(
                "no computer player names in the resource PlayerName: the computer Bodies are "
                "named Bot1 and on");
        } else {
            std::vector<std::string> names = PlayerNameManager::GetLevelStrings(text, "\n");
            engine::Log::Line("init playname  " + std::to_string(names.size()));
            GameData::playNames = std::move(names);
        }
    }
}

void WelcomeUIManager::LoadGamePlayData() {
    const std::filesystem::path file = engine::Files::DataPath() / GameDataManager::savaPath;
    const std::string text = FileManager::LoadText(GameDataManager::savaPath);
    std::optional<PlayerData> loaded;
    std::vector<std::string> unusable;
    bool damaged = false;
    // LoadText says "null" for a file it cannot read too; saving a new profile would replace it.
    if (text == "null" && engine::Files::Exists(file) && !engine::Files::ReadAll(file)) {
        damaged = true;
        KeepAside(file, "cannot be read");
    } else if (text == "null") {
        engine::Log::Line("no profile in " + file.string() + ": starting a new one");
    } else if (text.size() > kMaxProfileBytes) {
        damaged = true;
        KeepAside(file, "is too large (" + std::to_string(text.size()) + " bytes)");
    } else {
        loaded = GameDataManager::GetPlayerData(text, &unusable);
        damaged = !loaded;
        if (damaged) KeepAside(file, "is not readable");
    }
    const bool fresh = !loaded;
    PlayerData record = loaded ? std::move(*loaded) : GameDataManager::NewProfile();
    if (!unusable.empty()) {
        KeepCopy(file, text, unusable);
        FromPreferences(record, &unusable);
    }
    if (damaged) FromPreferences(record, nullptr);
    GameDataManager::playerData = std::move(record);
    if (fresh) GameDataManager::OneTouchSave();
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
