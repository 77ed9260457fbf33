/*
 * Keeps one table of skin names in two languages, read on the first Get and kept until Unload or
 * another Load. Load drops the old names and stores a skin only once both languages are filled, so
 * Get has just two cases: a stored pair or the id itself.
 */
#include "src/data/SkinNames.h"

#include <array>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

namespace SkinNames {

namespace {

using Names = std::array<std::string, 2>;  // by Language

struct Table {
    bool loaded = false;
    std::map<std::string, Names, std::less<>> names;
    // Get returns a reference to this string, so the next unknown skin changes what an earlier
    // result refers to.
    std::string fallback;  // Get's answer for an unknown skin
};

Table& Current() {
    static Table table;
    return table;
}

}  // namespace

std::vector<std::string> Load(std::optional<std::string_view> json) {
    Table& table = Current();
    table.names.clear();
    // Set before anything can fail, so a missing or damaged file is not read again at each Get.
    table.loaded = true;
    std::vector<std::string> problems;
    auto problem = [&problems](std::string line) {
        engine::Log::Line("skin names: " + line);
        problems.push_back(std::move(line));
    };
    if (!json) {
        problem("no Texts/skins.json: the shop shows the skins' ids");
        return problems;
    }
    const nlohmann::json doc = nlohmann::json::parse(*json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problem("Texts/skins.json is not a JSON object: the shop shows the skins' ids");
        return problems;
    }
    constexpr std::array<const char*, 2> kCodes{"zh", "en"};
    for (const auto& [skin, entry] : doc.items()) {
        Names names;
        for (std::size_t l = 0; l < kCodes.size(); ++l) {
            const auto it = entry.is_object() ? entry.find(kCodes[l]) : entry.end();
            if (it != entry.end() && it->is_string() && !it->get_ref<const std::string&>().empty())
                names[l] = it->get<std::string>();
        }
        if (names[0].empty() && names[1].empty()) {
            problem("'" + skin + "' has no name");
            continue;
        }
        for (std::size_t l = 0; l < names.size(); ++l) {
            if (!names[l].empty()) continue;
            problem("'" + skin + "' has no " + kCodes[l] + " name");
            // The other name is there, as skins with neither were skipped above. With only "en"
            // given, l = 0 copies names[1] into names[0].
            names[l] = names[1 - l];
        }
        table.names.emplace(skin, std::move(names));
    }
    return problems;
}

void Unload() {
    Current() = Table{};
}

const std::string& Get(std::string_view skin, Language language) {
    Table& table = Current();
    if (!table.loaded) Load(engine::Resources::LoadText("Texts/skins"));
    const auto it = table.names.find(skin);
    if (it == table.names.end()) {
        table.fallback.assign(skin);
        return table.fallback;
    }
    return it->second[static_cast<std::size_t>(language)];
}

}  // namespace SkinNames
