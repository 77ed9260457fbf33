// The save file's bytes as the welcome screen reads them (GameDataManager::GetPlayerData). The
// record must follow the reader's documented rules, checked here independently, and writing it
// and reading it back must change nothing.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "fuzz/Check.h"
#include "src/data/GameData.h"
#include "src/data/GameDataManager.h"

namespace {

using fuzz::Require;
using nlohmann::ordered_json;

// A count: a whole number from 0 to int's largest, else the default. Positive numbers parse as
// unsigned.
int ExpectedInt(const ordered_json& j, const char* key, int defaultValue) {
    const auto it = j.find(key);
    if (it == j.end()) return defaultValue;
    // The order matters: is_number_integer is true for unsigned values too, and one above the
    // largest int64 would turn negative there. 2147483647 is kept, 2147483648 gives the default,
    // and so does 5.0, which is a float.
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        return v <= static_cast<std::uint64_t>(INT_MAX) ? static_cast<int>(v) : defaultValue;
    }
    if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        // Parsed text gets here only with a minus sign: -5 gives the default, -0 gives 0.
        return v >= 0 && v <= INT_MAX ? static_cast<int>(v) : defaultValue;
    }
    return defaultValue;
}

std::string ExpectedString(const ordered_json& j, const char* key, const std::string& fallback) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Works out the fields again from the parsed JSON and aborts on the first difference; j has to be
// a JSON object.
void CheckAgainstText(const ordered_json& j, const PlayerData& data) {
    const PlayerData defaults;
    // This has to pass before the loop indexes the list. It also means unknown names in the file
    // add no entries.
    Require(data.skinLockState.size() == static_cast<std::size_t>(GameData::skinCount),
            "one lock entry per skin");
    const auto locks = j.find("skinLockState");
    for (int i = 1; i <= GameData::skinCount; ++i) {
        const std::string skin = "js" + std::to_string(i);
        bool locked = PlayerData::NewProfileLocked(i);
        if (locks != j.end() && locks->is_object()) {
            const auto entry = locks->find(skin);
            // A value that is not true or false leaves this skin at its new-profile state, without
            // touching the others.
            if (entry != locks->end() && entry->is_boolean()) locked = entry->get<bool>();
        }
        const auto& [name, lockedInData] = data.skinLockState[static_cast<std::size_t>(i - 1)];
        Require(name == skin, "skins in skin order");
        Require(lockedInData == locked, "lock state as in the file");
    }
    Require(data.playerName == ExpectedString(j, "playerName", defaults.playerName), "playerName");
    std::string skin = ExpectedString(j, "selectSkinName", defaults.selectSkinName);
    bool known = false;
    for (int i = 1; i <= GameData::skinCount; ++i)
        known = known || skin == "js" + std::to_string(i);
    // The match is exact, so js0 and js01 both end as js1.
    Require(data.selectSkinName == (known ? skin : "js1"), "selectSkinName");
    Require(data.level == ExpectedInt(j, "level", defaults.level), "level");
    Require(data.coinsNumber == ExpectedInt(j, "coinsNumber", defaults.coinsNumber), "coinsNumber");
    Require(data.PresentXpCount == ExpectedInt(j, "PresentXpCount", defaults.PresentXpCount),
            "PresentXpCount");
}

// A field added to PlayerData has to be added here and in CheckAgainstText, or neither comparison
// covers it.
bool Same(const PlayerData& a, const PlayerData& b) {
    return a.skinLockState == b.skinLockState && a.playerName == b.playerName &&
           a.selectSkinName == b.selectSkinName && a.level == b.level &&
           a.coinsNumber == b.coinsNumber && a.PresentXpCount == b.PresentXpCount;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const std::optional<PlayerData> loaded = GameDataManager::GetPlayerData(text);
    // With exceptions off, broken text gives a discarded value instead of a throw. Text such as
    // [1] parses but is no object, so it must give no record either.
    const ordered_json j = ordered_json::parse(text, nullptr, false);
    const bool isObject = !j.is_discarded() && j.is_object();
    Require(loaded.has_value() == isObject, "a record exactly for a JSON object");
    if (!loaded) return 0;
    CheckAgainstText(j, *loaded);

    // SavaToString takes no argument and works from this static record, so it has to be set before
    // each save.
    GameDataManager::playerData = *loaded;
    const std::string saved = GameDataManager::SavaToString();
    const std::optional<PlayerData> reloaded = GameDataManager::GetPlayerData(saved);
    Require(reloaded && Same(*loaded, *reloaded), "the written record reads back the same");
    GameDataManager::playerData = *reloaded;
    Require(GameDataManager::SavaToString() == saved, "writing again gives the same text");
    // The static record outlives the call; without the reset the next input would start with this
    // one's record.
    GameDataManager::playerData.reset();
    return 0;
}
