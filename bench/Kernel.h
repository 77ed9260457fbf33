#pragma once

// The per-frame rules of a match written bare: flat arrays, no engine, no components, no physics
// library. The benchmarks compare the real frame against it to see what the engine costs.
//
// The arena plane is all there is: every position and velocity of the game has z = 0, so the
// kernel keeps two components. Skills and formations are left out: the benchmarked match runs
// in the relaxing mode, which hides every skill button.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Random.h"
#include "src/match/ExchangeSort.h"

namespace kernel {

// The game's generator type: the kernel keeps a stream of its own and draws as the game does.
using Rng = engine::Xoshiro128;

enum class Behaviour : std::uint8_t { none, wander, collect, attack, escape };

// One computer Body's controller.
struct Ai {
    Behaviour behaviour = Behaviour::wander;
    bool isStartWander = false;
    bool isStartCollectItem = false;
    bool isStartEscape = false;
    bool isStartAttack = false;
    bool attackTimeLimit = false;
    float originalX = 0, originalY = 0;
    float escapeX = 0, escapeY = 0;
    float moveX = 0, moveY = 0;
    float sqrTargetWanderDistance = 0;
    float moveDirection = 0;
    float attackPersistentTime = 0;
    float presentAttackTime = 0;
    int findIndex = 0;
    int followBody = -1;
    int phase = 0;  // row of the chance tables in force
};

// Tuning values, read off the game's templates when the world is made.
struct Tuning {
    float dt = 1.0f / 60.0f;
    // Items.
    float itemMaxSpeed = 5, itemMaxForce = 10, itemMass = 1;
    float separationRadius = 2;
    float weightCohesion = 1, weightSeparation = 1;
    float itemRadius = 0.2f;  // the Item collider's world radius
    float protectTime = 1;
    // Bodies.
    float bodyMaxSpeed = 5;
    float circleRadius = 1;  // defend circle collider radius times its base scale
    float originalCircleScale = 1;
    float circleScaleFactor = 0.02f;
    float perDamageFactor = 1;
    float originalRefreshRate = 8, refreshRateFactor = 0.01f;
    float addHealthIdleTime = 5;
    float defendCircleRotateSpeed = 60;
    float targetEscapeDistance = 5;
    float attackMinTime = 5, attackMaxTime = 10;
};

// A uniform grid in compressed rows: cell c holds entries[start[c] .. start[c + 1]).
struct Grid {
    float originX = 0, originY = 0, inverseCell = 0.25f;
    int width = 1, height = 1;
    std::vector<std::uint32_t> start;
    std::vector<std::uint32_t> entries;
    std::vector<std::uint32_t> cursor;

    void Init(float minX, float minY, float maxX, float maxY, float cellSize);
    int CellX(float x) const;
    int CellY(float y) const;
};

class World {
public:
    Tuning tuning;
    float minX = 0, maxX = 0, minY = 0, maxY = 0, mapWidth = 0, mapHeight = 0;

    // Items, by the arena's item list order.
    std::vector<float> ix, iy;         // position
    std::vector<float> ivx, ivy;       // velocity
    std::vector<float> ifx, ify;       // facing (the object's up axis)
    std::vector<float> iprotect;       // seconds of protection left
    std::vector<std::int32_t> iowner;  // followed Body, -1 for none; a destroyed Body reads as none
    std::vector<std::uint8_t> ifollowed, iprotected, iskin;

    // Bodies, by creation order; 0 is the player's.
    std::vector<float> bx, by;
    std::vector<float> bux, buy;  // up axis
    std::vector<float> bspeed, bspeedScale;
    std::vector<float> health, originalHealth, healthPart;
    std::vector<float> refreshRate, damage, idleTime;
    std::vector<float> circleScale, circleAngle;
    std::vector<float> circleR, circleG, circleB, circleA;
    std::vector<float> labelX, labelY, barX, barY, innerBarScale;
    std::vector<std::uint8_t> canHeal, isIdle, dying, exists, bskin, isAI;
    std::vector<std::vector<std::int32_t>> followers;
    std::vector<Ai> ai;
    std::vector<std::int32_t> bodyList;  // living Bodies, re-ordered by the ranking board

    // Match course.
    float joystickAngle = 0, joystickPower = 0;
    float clock = 120;
    bool isGameover = false;
    int deaths = 0;
    int captures = 0;

    Rng rng;

    // Sizes the work buffers once the arrays above are filled.
    void Prepare();
    void Frame();

private:
    bool ItemIsFree(int i) const;
    bool BodyExists(int b) const { return b >= 0 && exists[static_cast<std::size_t>(b)]; }

    void RebuildItemGrid();
    void RebuildBodyGrid();
    int Overlap(int b, std::int32_t (&found)[10]);

    void Autopilot();
    void BodyStep(int b);
    void TouchMove();
    void FindFollower(int b, bool& touched);
    void AddItem(int b, int item);
    void RemoveItem(int b, int item);
    void ChangePerDamageAndCircle(int b);
    void ChangeHealth(int b, float add);
    void Die(int b);
    void ResetItem(int item);
    void AutoRefreshHealth(int b);
    void ItemStep(int item);

    void AiControl(int b);
    void Face(int b, float degrees);
    void AiMove(int b);
    void Wander(int b);
    void Escape(int b);
    void CollectItem(int b);
    void Attack(int b);
    int FindItem(int b, float& x, float& y) const;
    int FindAttackBody(int b);
    int Draw(std::span<const int> chances);
    bool IsOverBound(float x, float y) const;

    void Timers();
    void SortBodies();

    Grid items_;
    Grid bodies_;
    std::vector<std::uint32_t> bodyStamp_;
    std::uint32_t stamp_ = 0;
    float bodySlack_ = 0;
    bool itemsMoved_ = true;
    double sinceTick_ = 0, sinceRank_ = 0;
    std::vector<std::int32_t> dead_;
    std::vector<std::uint32_t> sortKeys_;  // SortBodies' follower counts
    ExchangeSorter<std::uint32_t> sorter_;
};

}  // namespace kernel
