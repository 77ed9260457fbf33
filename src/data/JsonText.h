#pragma once

#include <nlohmann/json.hpp>
#include <string>

// Every JSON text the game writes (the save file, the analytics outbox, the headless report) is
// made here: compact, and valid UTF-8 whatever its strings hold, since names come from files and
// typing. A byte that does not belong to valid UTF-8 becomes U+FFFD instead of an exception.
std::string CompactJson(const nlohmann::ordered_json& value);
