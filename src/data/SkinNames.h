#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/data/Texts.h"

// The skins' display names in each language (assets: Texts/skins.json, keyed by the skin's file
// id: {"js1": {"zh": "...", "en": "..."}}). Read once; a damaged file or a missing name is a log
// line and the name of the other language, or else the id, never an empty label.
namespace SkinNames {

const std::string& Get(std::string_view skin, Language language);
inline const std::string& Get(std::string_view skin) {
    return Get(skin, Texts::Current());
}

// The table from text rather than the resources (tests, damaged input); nullopt is a missing
// file. Returns the problems found, one line each, as also logged.
std::vector<std::string> Load(std::optional<std::string_view> json);
// Back to the file in the resources, read again on next use.
void Unload();

}  // namespace SkinNames
