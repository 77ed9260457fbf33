/*
 * Carries one Body's result as plain values, set together by the constructor or left at their
 * defaults, with the rank open to change later.
 */
#pragma once

#include <string>

// One Body's line in the final ranking; a value record.
struct BodyInfo {
    BodyInfo() = default;
    // The strings come by value and are moved in, so a temporary isn't copied.
    BodyInfo(std::string _skinName, int _rankIndex, std::string _playerName, std::string _score,
             bool _isMyBody, bool _isDeath)
        : skinName(std::move(_skinName)),
          rankIndex(_rankIndex),
          playerName(std::move(_playerName)),
          score(std::move(_score)),
          isMyBody(_isMyBody),
          isDeath(_isDeath) {}

    void SetRank(int index) { rankIndex = index; }

    std::string skinName;
    int rankIndex = 0;
    std::string playerName;
    std::string score;
    bool isMyBody = false;
    bool isDeath = false;
};
