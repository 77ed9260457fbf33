/*
 * Steers an AI Body as a small state machine: Body::Update calls AIControl, which runs whichever
 * operation behavior holds. Wander draws the next behaviour from a chance table; collecting,
 * attacking and escaping hand control back to Wander when they finish. Each behaviour pairs a
 * start step, which picks a heading or goal, with a run step repeated until its end condition, and
 * its isStart flag chooses between them. Moving goes through the linked Body, so Face sets the
 * heading first and AiMove follows it.
 */
#include "src/match/BodyAIManager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Trig.h"
#include "src/match/Body.h"
#include "src/match/Item.h"
#include "src/match/MapManager.h"

namespace {
// Squared distances: the nearest-Body search looks 100 units out, an attack ends inside 2.
constexpr float kNearestBodyRange = 10000.0f;
constexpr float kAttackReach = 4.0f;
// Also caps the search: an Item 1000 units away or more never beats this starting value, however
// wide the map is.
constexpr float kNoItemYet = 1000000.0f;
}  // namespace

// ---- life cycle and dispatch ----------------------------------------------------------------

void BodyAIManager::Awake() {
    // The template may leave the link out; the Body is always on this same object.
    if (!linkedBody) linkedBody = GetComponent<Body>();
}

void BodyAIManager::Start() {
    behavior = Bind(&BodyAIManager::Wander);
    InitData();
}

// Limits are stored squared to match GetDistance. A map 100 wide and 100 high gives an Item search
// range of 50 (2500) and wander legs of 20 to 60 (400 to 3600).
void BodyAIManager::InitData() {
    const float halfWidth = MapManager::mapWidth * 0.5f;
    maxFindDistance = halfWidth * halfWidth;
    const float shortest = MapManager::mapHeight * 0.2f;
    const float longest = MapManager::mapHeight * 0.6f;
    sqrMinWanderDistance = shortest * shortest;
    sqrMaxWanderDistance = longest * longest;
    // The order gives the drawn index its meaning: 0 wanders, 1 collects, 2 attacks.
    behaviors = {Bind(&BodyAIManager::Wander), Bind(&BodyAIManager::CollectItem),
                 Bind(&BodyAIManager::Attack)};
}

void BodyAIManager::AIControl() {
    if (!enabled()) return;
    if (behavior) {
        behavior();
    } else {
        behavior = Bind(&BodyAIManager::Wander);
    }
}

// ---- chances --------------------------------------------------------------------------------

int BodyAIManager::GetTargetPossibleItem(std::span<const int> array) {
    return PickByChance(array, engine::Random::Range(0, 100));
}

// Reads the entries as percentages laid end to end: with 50, 30, 20, a draw of 65 falls in 50 to
// 79 and returns 1. A draw past the total returns 0, and an entry of 0 takes up no room.
int BodyAIManager::PickByChance(std::span<const int> array, int r) {
    int sum = 0;
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (sum <= r && r < sum + array[i]) return static_cast<int>(i);
        sum += array[i];
    }
    return 0;
}

// Moves both chance tables on by one row together. stateIndex names the next row to use, so after
// the last one further calls change nothing.
void BodyAIManager::ChangeAttackPossibleArray() {
    if (stateIndex >= kPhaseRows) return;
    const auto row = static_cast<std::size_t>(stateIndex);
    possibleArrayForBehaviour = &possibleArrayForBehaviourList[row];
    possibleArrayForAttack = &possibleArrayForAttackList[row];
    ++stateIndex;
}

// The drawn index is cast to AttackType, so a row's entries must stand in the enum's order. The
// result may be null, which RunAttack handles by stopping.
Body* BodyAIManager::FindAttackBody() {
    attackType = static_cast<AttackType>(GetTargetPossibleItem(*possibleArrayForAttack));
    switch (attackType) {
        case AttackType::near:
            return GetNearestBody();
        case AttackType::min:
            return GetMinItemCountBody();
        case AttackType::max:
            return GetMaxItemCountBody();
        case AttackType::myBody:
            return MapManager::myBody();
    }
    return nullptr;
}

// ---- steering -------------------------------------------------------------------------------

glm::vec3 BodyAIManager::Position() const {
    return transform().position();
}

// Keeps the heading in moveDirection as well, because StartEscape turns back from it.
void BodyAIManager::Face(float degrees) {
    moveDirection = degrees;
    transform().SetEulerZ(degrees);
}

void BodyAIManager::MoveForward() {
    if (linkedBody) linkedBody->AiMove();
}

// ---- wander ---------------------------------------------------------------------------------

void BodyAIManager::Wander() {
    if (isStartWander) {
        RunWanderLeg();
    } else {
        DrawNextBehaviour();
    }
}

void BodyAIManager::DrawNextBehaviour() {
    const int a = GetTargetPossibleItem(*possibleArrayForBehaviour);
    // Another behaviour is only stored here and first runs on the next call; 0 keeps wandering and
    // sets up a new leg.
    if (a != 0) {
        behavior = behaviors[static_cast<std::size_t>(a)];
        return;
    }
    isStartWander = true;
    originalPos = Position();
    // Drawn between squares, which favours longer legs: the midpoint of 400 and 3600 is 2000, a
    // leg of about 45 rather than 40.
    sqrTargetWanderDistance = engine::Random::Range(sqrMinWanderDistance, sqrMaxWanderDistance);
    Face(static_cast<float>(engine::Random::Range(0, 360)));
}

void BodyAIManager::RunWanderLeg() {
    const glm::vec3 p = Position();
    if (GetDistance(p, originalPos) >= sqrTargetWanderDistance) {
        isStartWander = false;
        return;
    }
    // The Body still takes this frame's step; Escape turns it round on the next.
    if (MapManager::isOverBound(p)) {
        isStartWander = false;
        behavior = Bind(&BodyAIManager::Escape);
    }
    MoveForward();
}

// ---- escape ---------------------------------------------------------------------------------

void BodyAIManager::Escape() {
    if (isStartEscape) {
        RunEscape();
    } else {
        StartEscape();
    }
}

void BodyAIManager::StartEscape() {
    isStartEscape = true;
    escapePos = Position();
    // Back the way the leg came; the heading is left unwrapped.
    Face(moveDirection + 180.0f);
}

void BodyAIManager::RunEscape() {
    MoveForward();
    if (!IsOverDistance(Position(), escapePos, targetEscapeDistance)) return;
    isStartEscape = false;
    isStartWander = false;
    behavior = Bind(&BodyAIManager::Wander);
}

// ---- collect an Item ------------------------------------------------------------------------

void BodyAIManager::CollectItem() {
    if (isStartCollectItem) {
        RunCollect();
    } else {
        StartCollect();
    }
}

void BodyAIManager::StartCollect() {
    isStartCollectItem = true;
    // FindItem also sets findIndex, so it must run before the test below.
    movePos = FindItem();
    if (findIndex == -1) {
        isStartCollectItem = false;
        behavior = Bind(&BodyAIManager::Wander);
    }
    // With nothing found this faces the world origin, and the Body keeps that facing.
    Face(GetAngleDegree(Position(), movePos));
}

void BodyAIManager::RunCollect() {
    // Free Items stand still: no steering, the Body runs straight at where the Item was found.
    if (!ChosenItemTaken()) {
        MoveForward();
        return;
    }
    isStartCollectItem = false;
    behavior = Bind(&BodyAIManager::Wander);
}

// Any Body's capture ends the run, including this one's own, which Body::FindFollower makes when
// the circle reaches the Item.
bool BodyAIManager::ChosenItemTaken() const {
    const MapManager* map = MapManager::instance;
    if (!map || findIndex < 0 || static_cast<std::size_t>(findIndex) >= map->itemList.size())
        return true;  // nothing left to go for
    return map->itemList[static_cast<std::size_t>(findIndex)]->hasFollowed();
}

glm::vec3 BodyAIManager::FindItem() {
    float best = kNoItemYet;
    int idx = -1;
    const MapManager* map = MapManager::instance;
    const glm::vec3 p = Position();
    const std::size_t n = map ? map->itemList.size() : 0;
    // The arena keeps each Item's transform slot index for index with itemList: distances from
    // the scene's positions first, and only an Item that would be the new best is visited, to
    // ask whether it is free.
    const std::uint32_t* slots = map ? map->itemSlots().data() : nullptr;
    // Items beyond the end of the slot list, if there are any, are read through their transforms
    // instead.
    const std::size_t swept = map ? std::min(n, map->itemSlots().size()) : 0;
    const engine::TransformStore& store = transform().store();
    // The list of Items is read only for a candidate: the sweep streams the slots and positions.
    for (std::size_t i = 0; i < n; ++i) {
        const float d2 = GetDistance(
            i < swept ? store.WorldPosition(slots[i]) : map->itemList[i]->transform().position(),
            p);
        if (!(d2 < best && d2 < maxFindDistance)) continue;
        const Item& item = *map->itemList[i];
        // A formation can clear hasFollowed on an Item that still has an owner, so both are asked.
        if (item.hasFollowed() || item.followedBody()) continue;
        best = d2;
        idx = static_cast<int>(i);
    }
    findIndex = idx;
    // StartCollect tells this zero from a real position by findIndex.
    if (idx == -1) return glm::vec3(0.0f);
    return map->itemList[static_cast<std::size_t>(idx)]->transform().position();
}

// ---- attack ---------------------------------------------------------------------------------

void BodyAIManager::Attack() {
    if (isStartAttack) {
        RunAttack();
    } else {
        StartAttack();
    }
}

void BodyAIManager::StartAttack() {
    followBody = FindAttackBody();
    if (const Body* target = followBody.get())
        Face(GetAngleDegree(Position(), target->transform().position()));
    // Set even without a target: the next RunAttack finds none and returns to Wander.
    isStartAttack = true;
    // One attack in five has no time limit and lasts until the target is reached or gone.
    if (engine::Random::Range(0, 5) != 0) {
        presentSttackPersistentTime = 0.0f;
        attackTimeLimit = true;
        attackPersistentTime =
            engine::Random::Range(attackMinPersistentTime, attackMaxPersistentTime);
    } else {
        attackTimeLimit = false;
    }
}

void BodyAIManager::RunAttack() {
    const Body* target = followBody.get();
    if (!target || AttackIsOver(*target)) {
        StopAttack();
        return;
    }
    // Recomputed every frame: the target moves.
    Face(GetAngleDegree(Position(), target->transform().position()));
    MoveForward();
}

// Reach is tested first and ends an unlimited attack too. The comparison is on squares: 1.9 units
// gives 3.61 and ends it, exactly 2 gives 4 and does not. Time adds up only for limited attacks.
bool BodyAIManager::AttackIsOver(const Body& target) {
    if (GetDistance(Position(), target.transform().position()) < kAttackReach) return true;
    if (!attackTimeLimit) return false;
    presentSttackPersistentTime += engine::Time::deltaTime;
    return attackPersistentTime < presentSttackPersistentTime;
}

void BodyAIManager::StopAttack() {
    isStartAttack = false;
    behavior = Bind(&BodyAIManager::Wander);
}

// ---- Body queries ---------------------------------------------------------------------------

Body* BodyAIManager::GetNearestBody() const {
    const MapManager* map = MapManager::instance;
    if (!map || map->gameBodyList.empty()) return nullptr;
    const auto& bodies = map->gameBodyList;
    const glm::vec3 p = Position();
    float best = kNearestBodyRange;
    std::size_t idx = 0;  // nobody near: the head of the list, however far away
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // Its own distance of zero would otherwise win every time.
        if (bodies[i] == linkedBody) continue;
        const float d2 = GetDistance(p, bodies[i]->transform().position());
        if (d2 < best) {
            best = d2;
            idx = i;
        }
    }
    return bodies[idx];
}

Body* BodyAIManager::GetMaxItemCountBody() const {
    const MapManager* map = MapManager::instance;
    if (!map || map->gameBodyList.empty()) return nullptr;
    const auto& bodies = map->gameBodyList;
    std::size_t best = 0;
    std::size_t idx = 0;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // Strictly more, so the earlier Body wins a tie, and the head of the list is returned when
        // nobody has followers.
        if (bodies[i]->ItemList.size() > best) {
            best = bodies[i]->ItemList.size();
            idx = i;
        }
    }
    return bodies[idx];
}

Body* BodyAIManager::GetMinItemCountBody() const {
    const MapManager* map = MapManager::instance;
    if (!map || map->gameBodyList.empty()) return nullptr;
    const auto& bodies = map->gameBodyList;
    std::size_t best = 1000;
    std::size_t idx = 0;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (bodies[i]->ItemList.size() < best) {
            best = bodies[i]->ItemList.size();
            idx = i;
        }
    }
    return bodies[idx];
}

// ---- geometry -------------------------------------------------------------------------------

float BodyAIManager::GetAngleDegree(const glm::vec3& from, const glm::vec3& to) {
    // A heading counts from +y while atan2 counts from +x: a quarter turn apart.
    float a = engine::Atan2(to.y - from.y, to.x - from.x) * 57.29578f - 90.0f;
    // Before this line the angle lies between -270 and 90, so one added turn is enough. A target
    // straight along +y gives 0, one along -x gives 90, and one along +x gives -90, which becomes
    // 270.
    if (a < 0.0f) a += 360.0f;
    return a;
}

// Returns the squared distance, which saves a square root; compare it only with squared limits
// such as kAttackReach.
float BodyAIManager::GetDistance(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    return glm::dot(d, d);
}

// Takes a plain distance, unlike GetDistance, and counts exact equality as over.
bool BodyAIManager::IsOverDistance(const glm::vec3& pos1, const glm::vec3& pos2, float distance) {
    return glm::length(pos2 - pos1) >= distance;
}
