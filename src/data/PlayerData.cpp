#include "src/data/PlayerData.h"

bool PlayerData::IsLocked(const std::string& skin) const {
    for (const auto& [name, locked] : skinLockState) {
        if (name == skin) return locked;
    }
    return true;
}

void PlayerData::SetLocked(const std::string& skin, bool locked) {
    for (auto& [name, state] : skinLockState) {
        if (name == skin) {
            state = locked;
            return;
        }
    }
    skinLockState.emplace_back(skin, locked);
}
