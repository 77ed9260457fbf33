/*
 * Samples the head object's transform; once that object is gone, both averages keep their last
 * values.
 */
#include "src/match/FlockManager.h"

#include "engine/core/GameObject.h"

void FlockManager::Awake() {
    if (!headObject) headObject = &gameObject();
}

void FlockManager::Refresh() {
    if (engine::GameObject* head = headObject.get()) {
        averageDir = head->transform().up();
        averagePos = head->transform().position();
    }
}
