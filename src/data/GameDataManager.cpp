#include "src/data/GameDataManager.h"

#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "src/data/FileManager.h"
#include "src/data/GameData.h"
#include "src/data/JsonText.h"
#include "src/data/ProfileLoader.h"

namespace {
using nlohmann::ordered_json;

bool IsSkinName(const std::string& name) {
    for (int i = 1; i <= GameData::skinCount; ++i) {
        if (name == "js" + std::to_string(i)) return true;
    }
    return false;
}

// A member that is there but cannot be taken keeps the default and is named in unusable, so the
// loader can keep the file's text before the next save replaces it.
template <class T>
void Read(const ordered_json& j, const char* key, T& field, std::vector<std::string>& unusable,
          T least = std::numeric_limits<T>::lowest()) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) return void(field = it->template get<std::string>());
    } else if (it->is_number_unsigned()) {
        // Read as unsigned: 2^64 - 1 read as long long would pass for -1.
        const auto v = it->template get<unsigned long long>();
        if (v <= static_cast<unsigned long long>(std::numeric_limits<T>::max()))
            return void(field = static_cast<T>(v));
    } else if (it->is_number_integer()) {
        // Whole numbers in range only; a float, a bool, text or a huge number keeps the default.
        const long long v = it->template get<long long>();
        if (v >= least && v <= std::numeric_limits<T>::max())
            return void(field = static_cast<T>(v));
    }
    unusable.emplace_back(key);
}

// Read back from disk rather than remembered: only what is really there, and a profile, is kept.
void KeepPreviousGeneration(const engine::Files::BoundedRead& current) {
    if (current.status != engine::Files::ReadStatus::ok) return;
    const ordered_json j = ordered_json::parse(current.text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return;
    const std::filesystem::path previous =
        engine::Files::DataPath() / GameDataManager::PreviousSavePath();
    // Already kept by an earlier save.
    if (engine::Files::ReadAtMost(previous, ProfileLoader::kMaxProfileBytes).text == current.text)
        return;
    if (!engine::Files::WriteAtomic(previous, current.text))
        engine::Log::Line("the previous save could not be kept; saving the profile anyway");
}
}  // namespace

PlayerData GameDataManager::NewProfile() {
    PlayerData data;
    for (int i = 0; i < GameData::skinCount; ++i) {
        data.skinLockState.emplace_back("js" + std::to_string(i + 1), i > 4);
    }
    return data;
}

std::string GameDataManager::SavaToString() {
    const PlayerData& data = playerData ? *playerData : PlayerData{};
    ordered_json j;
    ordered_json locks = ordered_json::object();
    for (const auto& [name, locked] : data.skinLockState)
        locks[name] = locked;
    j["skinLockState"] = locks;
    j["playerName"] = data.playerName;
    j["selectSkinName"] = data.selectSkinName;
    j["level"] = data.level;
    j["coinsNumber"] = data.coinsNumber;
    j["PresentXpCount"] = data.PresentXpCount;
    // A name typed with broken UTF-8 is saved with replacement characters, never lost to an error.
    std::string text = CompactJson(j);
    engine::Log::Line("str is" + text);
    return text;
}

std::optional<PlayerData> GameDataManager::GetPlayerData(const std::string& text,
                                                         std::vector<std::string>* unusable) {
    ordered_json j = ordered_json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    std::vector<std::string> ignored;
    std::vector<std::string>& bad = unusable ? *unusable : ignored;
    PlayerData data;
    auto locks = j.find("skinLockState");
    const bool lockMap = locks != j.end() && locks->is_object();
    if (locks != j.end() && !lockMap) bad.emplace_back("skinLockState");
    std::string missing;
    for (int i = 1; i <= GameData::skinCount; ++i) {
        const std::string skin = "js" + std::to_string(i);
        bool locked = PlayerData::NewProfileLocked(i);
        if (lockMap) {
            auto entry = locks->find(skin);
            if (entry == locks->end()) {
                missing += (missing.empty() ? "" : ", ") + skin;
            } else if (entry->is_boolean()) {
                locked = entry->get<bool>();
            } else {
                bad.push_back("skinLockState." + skin);
            }
        } else if (locks == j.end()) {
            missing += (missing.empty() ? "" : ", ") + skin;
        }
        data.skinLockState.emplace_back(skin, locked);
    }
    if (!missing.empty())
        engine::Log::Line("the profile has no lock state for " + missing + ": a new profile's");
    Read(j, "playerName", data.playerName, bad);
    Read(j, "selectSkinName", data.selectSkinName, bad);
    // A negative count is as damaged as text in its place.
    Read(j, "level", data.level, bad, 0);
    Read(j, "coinsNumber", data.coinsNumber, bad, 0);
    Read(j, "PresentXpCount", data.PresentXpCount, bad, 0);
    if (!IsSkinName(data.selectSkinName)) {
        engine::Log::Line("unknown selected skin '" + data.selectSkinName +
                          "' in the profile: js1 instead");
        data.selectSkinName = "js1";
        bad.emplace_back("selectSkinName");
    }
    return data;
}

std::string GameDataManager::PreviousSavePath() {
    return savaPath + ".previous";
}

bool GameDataManager::OneTouchSave() {
    const std::string text = SavaToString();
    if (engine::Files::ReadOnly()) return FileManager::WriteAndSaveToTxt(text, savaPath);
    // Bounded: the loader leaves a damaged file (perhaps endless) in place until this save.
    const engine::Files::BoundedRead current = engine::Files::ReadAtMost(
        engine::Files::DataPath() / savaPath, ProfileLoader::kMaxProfileBytes);
    KeepPreviousGeneration(current);
    // The file holds these bytes already (the loader sets the name and the skin it has just
    // read): writing them again would only cost two syncs at every start.
    if (current.status == engine::Files::ReadStatus::ok && current.text == text) return true;
    const bool saved = FileManager::WriteAndSaveToTxt(text, savaPath);
    if (!saved) ++failedSaves;
    return saved;
}
