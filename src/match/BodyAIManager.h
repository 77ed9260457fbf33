#pragma once

#include <array>
#include <span>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/data/SharedTypes.h"
#include "src/match/Behavior.h"

class Body;

// The controller of a computer Body. Exactly one behaviour runs per frame; Wander is the hub that,
// between two legs, draws the next behaviour from a table of chances. The tables turn more
// aggressive twice per match, when the HUD calls ChangeAttackPossibleArray.
class BodyAIManager : public engine::Component {
public:
    using BehaviourChances = std::array<int, 3>;
    using AttackChances = std::array<int, 4>;
    static constexpr int kPhaseRows = 3;
    // The chance tables by phase, the first row in force before any switch. The bare kernel of
    // the benchmarks draws from these same rows.
    static constexpr std::array<BehaviourChances, kPhaseRows + 1> kBehaviourChancesByPhase{
        {{30, 50, 20}, {30, 40, 30}, {30, 30, 40}, {30, 20, 50}}};
    static constexpr std::array<AttackChances, kPhaseRows + 1> kAttackChancesByPhase{
        {{30, 30, 40, 0}, {30, 30, 35, 5}, {30, 20, 40, 10}, {30, 30, 30, 10}}};

    // The Body on the same object: both go together, so a plain pointer is enough.
    Body* linkedBody = nullptr;

    void Awake() override;
    void Start() override;

    // Runs the current behaviour once; a disabled controller leaves its Body alone.
    void AIControl();
    // Weighted draw of an index; the entries are chances in percent.
    static int GetTargetPossibleItem(std::span<const int> array);
    // The index that a draw r in [0, 100) picks from such a table.
    static int PickByChance(std::span<const int> array, int r);
    // Next phase of both chance tables; once the rows are used up the last tables stay.
    void ChangeAttackPossibleArray();
    void StatePossibleManager() { ChangeAttackPossibleArray(); }
    Body* FindAttackBody();
    void ChangeBehavior(Behavior next) { behavior = next; }
    void SetLinkedBody(Body* body) { linkedBody = body; }

    // Behaviours, one frame each.
    void Wander();
    void CollectItem();
    void Attack();
    void Escape();
    void StrikeBack() {}

    // Target queries.
    glm::vec3 FindItem();
    Body* GetNearestBody() const;
    Body* GetMinItemCountBody() const;
    Body* GetMaxItemCountBody() const;
    static float GetAngleDegree(const glm::vec3& from, const glm::vec3& to);
    static float GetDistance(const glm::vec3& from, const glm::vec3& to);
    static bool IsOverDistance(const glm::vec3& pos1, const glm::vec3& pos2, float distance);

private:
    friend struct BodyAIManagerProbe;  // the tests' window on the state machine

    static constexpr BehaviourChances kFirstBehaviourChances = kBehaviourChancesByPhase[0];
    static constexpr AttackChances kFirstAttackChances = kAttackChancesByPhase[0];

    void InitData();
    Behavior Bind(Behavior::Operation operation) { return Behavior(this, operation); }
    glm::vec3 Position() const;
    void Face(float degrees);
    void MoveForward();

    void DrawNextBehaviour();
    void RunWanderLeg();
    void StartCollect();
    void RunCollect();
    bool ChosenItemTaken() const;
    void StartAttack();
    void RunAttack();
    bool AttackIsOver(const Body& target);
    void StopAttack();
    void StartEscape();
    void RunEscape();

    Behavior behavior;
    glm::vec3 originalPos{0.0f};
    glm::vec3 escapePos{0.0f};
    glm::vec3 movePos{0.0f};
    float sqrMinWanderDistance = 25.0f;
    float sqrMaxWanderDistance = 100.0f;
    float sqrTargetWanderDistance = 0.0f;
    float targetEscapeDistance = 5.0f;
    float moveDirection = 0.0f;
    float attackMinPersistentTime = 5.0f;
    float attackMaxPersistentTime = 10.0f;
    float attackPersistentTime = 0.0f;
    float presentSttackPersistentTime = 0.0f;
    bool attackTimeLimit = false;
    float maxFindDistance = 0.0f;
    int findIndex = 0;
    AttackType attackType = AttackType::near;
    engine::Ref<Body> followBody;
    // The current tables point at their rows: a phase switch copies no numbers.
    const AttackChances* possibleArrayForAttack = &kFirstAttackChances;
    std::array<AttackChances, kPhaseRows> possibleArrayForAttackList{
        kAttackChancesByPhase[1], kAttackChancesByPhase[2], kAttackChancesByPhase[3]};
    const BehaviourChances* possibleArrayForBehaviour = &kFirstBehaviourChances;
    std::array<BehaviourChances, kPhaseRows> possibleArrayForBehaviourList{
        kBehaviourChancesByPhase[1], kBehaviourChancesByPhase[2], kBehaviourChancesByPhase[3]};
    int stateIndex = 0;
    std::array<Behavior, 3> behaviors{};
    bool isStartWander = false;
    bool isStartCollectItem = false;
    bool isStartEscape = false;
    bool isStartAttack = false;
};
