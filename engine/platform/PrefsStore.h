#pragma once

#include <string>
#include <string_view>

namespace engine {

// Small typed key-value settings (volume, best scores, player name). A key holds either an int or
// a string; reading it as the other type gives the default, so a renamed setting that changed type
// cannot leak a garbage value into the game.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;

    // The store the game reads and writes. Until one is installed this is a process-wide in-memory
    // store, so tests and tools work without set-up. The caller keeps ownership of what it
    // installs; SetCurrent(nullptr) goes back to the in-memory store.
    static PrefsStore& Current();
    static void SetCurrent(PrefsStore* store);
};

}  // namespace engine
