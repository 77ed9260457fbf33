/*
 * Keeps int and string settings in one ordered map of variants, so a key has one type at a time
 * and the last Set decides which.
 */
#include "engine/platform/MemoryPrefsStore.h"

namespace engine {

int MemoryPrefsStore::GetInt(std::string_view key, int defaultValue) {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // get_if gives null for the other type, where std::get would throw.
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

void MemoryPrefsStore::SetInt(std::string_view key, int value) {
    // Replaces the type along with the value: after SetInt over a string, GetString gives its
    // default.
    values_.insert_or_assign(std::string(key), Value(value));
}

std::string MemoryPrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

void MemoryPrefsStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), Value(std::string(value)));
}

bool MemoryPrefsStore::HasKey(std::string_view key) {
    return values_.find(key) != values_.end();
}

void MemoryPrefsStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    // Deleting an absent key does nothing.
    if (it != values_.end()) values_.erase(it);
}

}  // namespace engine
