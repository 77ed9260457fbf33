/*
 * Binds one reference per exposed field when the probe is built, so a write through the probe
 * lands in the controller and a read sees what its latest update left there. Nothing is copied, so
 * one probe can serve a whole test. It owns nothing and must not be used once the controller is
 * destroyed.
 */
#pragma once

#include "src/match/BodyAIManager.h"

// The tests' window on a controller's private state: references to its fields, and its own
// turning, so a test can set up a situation and read what the controller decided.
struct BodyAIManagerProbe {
    // Reference members are bound once, so a probe cannot be pointed at another controller later;
    // build a new one instead.
    explicit BodyAIManagerProbe(BodyAIManager& controller)
        : ai(controller),
          behavior(controller.behavior),
          originalPos(controller.originalPos),
          escapePos(controller.escapePos),
          movePos(controller.movePos),
          sqrMinWanderDistance(controller.sqrMinWanderDistance),
          sqrMaxWanderDistance(controller.sqrMaxWanderDistance),
          sqrTargetWanderDistance(controller.sqrTargetWanderDistance),
          moveDirection(controller.moveDirection),
          attackPersistentTime(controller.attackPersistentTime),
          presentSttackPersistentTime(controller.presentSttackPersistentTime),
          attackTimeLimit(controller.attackTimeLimit),
          maxFindDistance(controller.maxFindDistance),
          findIndex(controller.findIndex),
          attackType(controller.attackType),
          followBody(controller.followBody),
          possibleArrayForAttack(controller.possibleArrayForAttack),
          possibleArrayForBehaviour(controller.possibleArrayForBehaviour),
          stateIndex(controller.stateIndex),
          isStartWander(controller.isStartWander),
          isStartCollectItem(controller.isStartCollectItem),
          isStartEscape(controller.isStartEscape),
          isStartAttack(controller.isStartAttack) {}

    // Asks the behavior afresh on each call, so the answer is the operation running now, not the
    // one at construction.
    bool Runs(Behavior::Operation operation) const { return behavior.operation() == operation; }
    void Face(float degrees) { ai.Face(degrees); }

    BodyAIManager& ai;
    Behavior& behavior;
    glm::vec3& originalPos;
    glm::vec3& escapePos;
    glm::vec3& movePos;
    float& sqrMinWanderDistance;
    float& sqrMaxWanderDistance;
    float& sqrTargetWanderDistance;
    float& moveDirection;
    float& attackPersistentTime;
    float& presentSttackPersistentTime;
    bool& attackTimeLimit;
    float& maxFindDistance;
    int& findIndex;
    AttackType& attackType;
    engine::Ref<Body>& followBody;
    // A reference to a pointer: assigning here switches the controller to another table, while the
    // const keeps the table's own entries from being edited through the probe.
    const BodyAIManager::AttackChances*& possibleArrayForAttack;
    const BodyAIManager::BehaviourChances*& possibleArrayForBehaviour;
    int& stateIndex;
    bool& isStartWander;
    bool& isStartCollectItem;
    bool& isStartEscape;
    bool& isStartAttack;
};
