#include "src/data/ProfileLoader.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/PrefsStore.h"
#include "src/data/FileManager.h"
#include "src/data/GameData.h"
#include "src/data/GameDataManager.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be read is kept for a person to look at, never overwritten. inPlace (the
// save file) leaves it where it is for the recovered save to replace: a start killed at any
// moment then leaves a file to recover from. It gets a second name (a hard link), else its text
// is copied; only a folder, or a system without links, is moved, and the next start, finding no
// save file, recovers from the previous save as this one does. text is "null" when not read.
void KeepAside(const fs::path& file, const std::string& why, const std::string& text = "null",
               bool inPlace = false) {
    if (engine::Files::ReadOnly()) {
        // The process that holds the folder deals with it; this one only reads.
        engine::Log::Line("the profile " + file.string() + " " + why + ": left as it is");
        return;
    }
    const fs::path aside = engine::Files::AsideName(file);
    std::error_code error;
    std::string how = "kept as ";
    bool kept = false;
    if (inPlace) {
        fs::create_hard_link(file, aside, error);
        kept = !error;
        if (!kept && text != "null" && engine::Files::WriteAtomic(aside, text)) {
            kept = true;
            how = "kept a copy as ";
        }
    }
    if (!kept) {
        error.clear();
        fs::rename(file, aside, error);
    }
    engine::Log::Line("the profile " + file.string() + " " + why + ": " + how +
                      aside.filename().string() +
                      (error ? " (could not move it: " + error.message() + ")" : ""));
}

// A profile read in part: the next save drops what could not be read, so the text is copied first.
void KeepCopy(const fs::path& file, const std::string& text,
              const std::vector<std::string>& unusable) {
    std::string names;
    for (const std::string& name : unusable)
        names += (names.empty() ? "" : ", ") + name;
    const fs::path aside = engine::Files::AsideName(file);
    const bool kept = engine::Files::WriteAtomic(aside, text);
    engine::Log::Line("the profile " + file.string() + " has unusable values (" + names + "): " +
                      (kept ? "kept a copy as " + aside.filename().string()
                            : std::string("could not keep a copy")) +
                      "; they come from the preferences, else a new profile's");
}

// Why the text read from file is no profile at all, or empty when it may be one.
std::string Damage(const fs::path& file, const std::string& text) {
    // A link would bring in whatever it points at (another profile's coins); a FIFO or a device
    // blocks or never ends. Whatever was read through them does not count.
    if (std::string why = engine::Files::NotOwnFile(file); !why.empty()) return why;
    // LoadText says "null" for a file it cannot read too; saving a new profile would replace it.
    if (text != "null" || !engine::Files::Exists(file)) return {};
    // Measured again, never read whole: it may be a device that never ends.
    switch (engine::Files::ReadAtMost(file, ProfileLoader::kMaxProfileBytes).status) {
        case engine::Files::ReadStatus::tooLarge:
            return "is too large (more than " + std::to_string(ProfileLoader::kMaxProfileBytes) +
                   " bytes)";
        case engine::Files::ReadStatus::failed:
            return "cannot be read";
        default:
            break;
    }
    return {};
}

// The generation saved before the damaged one. Prices, unlocks and the level live only in the
// file, so this is the only place a bought skin can come back from.
std::optional<PlayerData> FromPreviousSave() {
    const fs::path file = engine::Files::DataPath() / GameDataManager::PreviousSavePath();
    const std::string text = FileManager::LoadText(GameDataManager::PreviousSavePath());
    std::string why = Damage(file, text);
    std::optional<PlayerData> data;
    if (text == "null" && why.empty()) {
        engine::Log::Line("no previous save " + file.string() +
                          ": starting a new profile with what the preferences hold");
        return std::nullopt;
    }
    if (why.empty()) {
        data = GameDataManager::GetPlayerData(text);
        if (!data) why = "is not readable";
    }
    if (!why.empty()) {
        KeepAside(file, why);
        engine::Log::Line(
            "no usable previous save: starting a new profile with what the "
            "preferences hold");
        return std::nullopt;
    }
    engine::Log::Line("recovered the profile from the previous save " + file.string() +
                      ", with what the preferences hold");
    return data;
}

// The preferences are read for everything the game shows, so when the file cannot say a value
// the store's own is the player's, and a broken file must not wipe it.
void FromPreferences(PlayerData& data, const std::vector<std::string>* only) {
    auto wanted = [only](const char* member) {
        return !only || std::find(only->begin(), only->end(), member) != only->end();
    };
    engine::PrefsStore& prefs = engine::PrefsStore::Current();
    // A negative count is no more the player's in the store than in the file.
    auto count = [&prefs](const std::string& key, int fallback) {
        const int value = prefs.GetInt(key, fallback);
        return value >= 0 ? value : fallback;
    };
    if (wanted("coinsNumber")) data.coinsNumber = count(GameData::keyCoinNunber, data.coinsNumber);
    if (wanted("playerName"))
        data.playerName = prefs.GetString(GameData::keyPlayerName, data.playerName);
    if (wanted("level")) data.level = count(GameData::keyPlayerLevel, data.level);
    if (wanted("PresentXpCount"))
        data.PresentXpCount = count(GameData::keyXPCount, data.PresentXpCount);
    if (wanted("selectSkinName")) {
        const std::string skin = prefs.GetString(GameData::keyPlayerSkinName, data.selectSkinName);
        if (!GameData::skinCostList.contains(skin)) return;
        data.selectSkinName = skin;
        // Only an owned skin can be selected, so the preferences' choice was bought.
        if (data.IsLocked(skin)) {
            data.SetLocked(skin, false);
            engine::Log::Line("the selected skin " + skin + " was owned: unlocked");
        }
    }
}

}  // namespace

void ProfileLoader::EnsureLoaded() {
    if (!GameDataManager::playerData) Load();
}

void ProfileLoader::Load() {
    GameData::InitSkinData();  // the skin names the loader checks against
    const fs::path file = engine::Files::DataPath() / GameDataManager::savaPath;
    const std::string text = FileManager::LoadText(GameDataManager::savaPath);
    std::string why = Damage(file, text);
    std::optional<PlayerData> loaded;
    std::vector<std::string> unusable;
    bool lost = false;  // the player had a profile that the file does not give whole
    std::error_code ignored;
    const fs::path previous = engine::Files::DataPath() / GameDataManager::PreviousSavePath();
    if (why.empty() && text != "null") {
        loaded = GameDataManager::GetPlayerData(text, &unusable);
        if (!loaded) why = "is not readable";
    } else if (why.empty() && fs::exists(fs::symlink_status(previous, ignored))) {
        // Only saves make a previous generation, so this is a lost file, not a first start: a
        // new profile saved now would be copied over the previous save by the next one.
        engine::Log::Line("no profile in " + file.string() + " but a previous save");
        lost = true;
    } else if (why.empty()) {
        engine::Log::Line("no profile in " + file.string() + ": starting a new one");
    }
    if (!why.empty()) {
        KeepAside(file, why, text, true);
        lost = true;
    }
    if (lost) loaded = FromPreviousSave();
    const bool fresh = !loaded;
    PlayerData record = loaded ? std::move(*loaded) : GameDataManager::NewProfile();
    if (!unusable.empty()) {
        KeepCopy(file, text, unusable);
        FromPreferences(record, &unusable);
    }
    if (lost) FromPreferences(record, nullptr);
    GameDataManager::playerData = std::move(record);
    // Written over the damaged file only now, with its copy kept: the file is never missing.
    if (fresh || lost) GameDataManager::OneTouchSave();
    const PlayerData& data = *GameDataManager::playerData;
    GameData::SetCoins(data.coinsNumber);
    const std::string name = data.playerName;
    const std::string skin = data.selectSkinName;
    GameData::SetPlaterName(name);
    GameData::SetSkin(skin);
}
