#include "src/data/PlayerData.h"

#include "engine/ui/Utf8.h"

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

bool PlayerData::FitName(std::string& name) {
    const std::size_t before = name.size();
    if (name.size() > kMaxNameBytes) {
        // Back to the start of a character, so no sequence is cut in two; a character has at most
        // four bytes, so further back there is none to keep whole.
        std::size_t end = kMaxNameBytes;
        for (int back = 0; back < 3 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80;
             ++back)
            --end;
        if ((static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) end = kMaxNameBytes;
        name.erase(end);
    }
    engine::utf8::Truncate(name, kMaxNameCharacters);
    return name.size() != before;
}
