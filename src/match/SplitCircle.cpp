/*
 * Init launches the circle from its Body, Update flies it out and then home, and Reset attaches it
 * again and switches it off. The two flags hold the phase: canMove gates all movement, moveForward
 * tells the way out from the way back.
 */
#include "src/match/SplitCircle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "src/match/Agent.h"

void SplitCircle::Init(engine::GameObject& body, float scaleFactor) {
    engine::Transform& t = transform();
    // Kept before scaling, since Reset restores it.
    originalScale = t.localScale();
    t.SetLocalScale(t.localScale() * scaleFactor);
    targetBody = &body;
    moveForward = true;
    canMove = true;
    moveDirection = body.transform().up();
    t.SetRot(body.transform().rot());
    t.SetParent(nullptr, true);
    // Taken after the detachment, as the start from which Update measures the distance flown.
    originalPos = t.position();
}

void SplitCircle::Reset() {
    engine::Transform& t = transform();
    t.SetLocalScale(originalScale);
    currectLenth = 0.0f;
    moveForward = false;
    canMove = false;
    if (engine::GameObject* body = targetBody.get()) {
        t.SetPosition(body->transform().position());
        t.SetParent(&body->transform(), true);
    }
    gameObject().SetActive(false);
}

void SplitCircle::Update() {
    if (!canMove) return;
    engine::Transform& t = transform();
    const float step = speed * engine::Time::deltaTime;
    if (moveForward) {
        t.SetPosition(t.position() + moveDirection * step);
        if (glm::length(t.position() - originalPos) > maxLength) moveForward = false;
        return;
    }
    engine::GameObject* body = targetBody.get();
    if (!body) return;  // its Body is gone: it stays where it is
    // Read afresh every frame, so the circle homes in on a Body that keeps moving.
    const glm::vec3 home = body->transform().position();
    moveDirection = Agent::Normalise(home - t.position());
    t.SetPosition(t.position() + moveDirection * step);
    if (glm::length(t.position() - home) < minLenth) Reset();
}
