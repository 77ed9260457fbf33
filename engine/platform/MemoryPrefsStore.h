#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/PrefsStore.h"

namespace engine {

// Preferences kept only for the life of the process; also the read cache of the SQLite store.
class MemoryPrefsStore final : public PrefsStore {
public:
    using Value = std::variant<int, std::string>;

    int GetInt(std::string_view key, int defaultValue = 0) override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;

    void Clear() { values_.clear(); }
    [[nodiscard]] std::size_t Size() const { return values_.size(); }

private:
    // std::less<> lets string_view keys look up without building a std::string.
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
