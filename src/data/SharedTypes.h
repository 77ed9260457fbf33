#pragma once

// Enumerations shared by several subsystems; the numbers are part of the game's data.

enum class GroupStyle { common = 0, circle = 1, snakeLine = 2 };

enum class SkillState {
    none = 0,
    toBigger = 1,
    ThrowCircle = 2,
    speedUp = 3,
    changeGroupStyle = 4
};

enum class GameMode { relaxing = 0, battle = 1, teamBattle = 2, basePlunder = 3, survival = 4 };

enum class AttackType { near = 0, min = 1, max = 2, myBody = 3 };
