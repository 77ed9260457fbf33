#include "src/data/GameDataManager.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "src/data/FileManager.h"
#include "src/data/GameData.h"

namespace {
using nlohmann::ordered_json;

bool IsSkinName(const std::string& name) {
    for (int i = 1; i <= GameData::skinCount; ++i) {
        if (name == "js" + std::to_string(i)) return true;
    }
    return false;
}

template <class T>
void Read(const ordered_json& j, const char* key, T& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) field = it->template get<std::string>();
    } else {
        // Whole numbers in range only; a float, a bool, text or a huge number keeps the default.
        if (!it->is_number_integer()) return;
        const long long v = it->template get<long long>();
        if (v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max())
            field = static_cast<T>(v);
    }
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
    std::string text = j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    engine::Log::Line("str is" + text);
    return text;
}

std::optional<PlayerData> GameDataManager::GetPlayerData(const std::string& text) {
    ordered_json j = ordered_json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    PlayerData data;
    auto locks = j.find("skinLockState");
    for (int i = 1; i <= GameData::skinCount; ++i) {
        const std::string skin = "js" + std::to_string(i);
        bool locked = PlayerData::NewProfileLocked(i);
        if (locks != j.end() && locks->is_object()) {
            auto entry = locks->find(skin);
            if (entry != locks->end() && entry->is_boolean()) locked = entry->get<bool>();
        }
        data.skinLockState.emplace_back(skin, locked);
    }
    Read(j, "playerName", data.playerName);
    Read(j, "selectSkinName", data.selectSkinName);
    Read(j, "level", data.level);
    Read(j, "coinsNumber", data.coinsNumber);
    Read(j, "PresentXpCount", data.PresentXpCount);
    if (!IsSkinName(data.selectSkinName)) {
        engine::Log::Line("unknown selected skin '" + data.selectSkinName +
                          "' in the profile: js1 instead");
        data.selectSkinName = "js1";
    }
    return data;
}

bool GameDataManager::OneTouchSave() {
    return FileManager::WriteAndSaveToTxt(SavaToString(), savaPath);
}
