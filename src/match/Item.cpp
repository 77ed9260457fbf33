#include "src/match/Item.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "src/match/Body.h"
#include "src/match/FlockManager.h"
#include "src/match/MapManager.h"

void Item::Awake() {
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (auto* collider = GetComponent<engine::Collider2D>()) collider->owner = this;
}

void Item::ListIn(MapManager& arena, std::size_t index) {
    arena_ = &arena;
    arenaAt_ = index;
}

void Item::Update() {
    Control();
    UpdateProtectState();
}

void Item::Control() {
    if (!isHeadObject && hasFollowed) {
        SteeringStep([this] { Flock(); });
        return;
    }
    Body* body = followedBody.get();
    if (body && body->groupStyle == GroupStyle::circle) CircleFollow(body->transform());
}

void Item::UpdateProtectState() {
    if (!isProtectState) return;
    protectTime -= engine::Time::deltaTime;
    if (protectTime <= 0.0f) {
        protectTime = 1.0f;
        isProtectState = false;
    }
}

void Item::SetFollowedObject(Body* body) {
    if (body) {
        followedBody = body;
        flockManager = body->flockManager;
    } else {
        followedBody.reset();
    }
}

void Item::SetSkin(const std::string& name) {
    if (spriteRenderer) spriteRenderer->sprite = "Character/" + name;
}

void Item::Flock() {
    FlockManager* flock = flockManager.get();
    if (!flock) return;  // only flocking Items step, and they always have a live Body
    // Cohesion() with the flock centre in hand.
    steeringForce += Seek(flock->averagePos) * flock->weightCohesion;
    steeringForce += Separation() * flock->weightSeparation;
}

glm::vec3 Item::Cohesion() const {
    return Seek(flockManager->averagePos);
}

glm::vec3 Item::Separation() {
    glm::vec3 sum(0.0f);
    if (Body* body = followedBody.get()) {
        const glm::vec3 self = position;
        const float radius = separationRadius;
        const float far = radius * 1.001f + 1e-6f;
        const float farSquared = far * far;
        // The Body's list of follower slots stands index for index with its ItemList: one sweep
        // over the scene's position array instead of a visit to every follower's object. Nothing
        // changes either list during the sweep.
        const std::vector<Item*>& list = body->ItemList;
        const std::uint32_t* slots = body->followerSlots().data();
        const engine::TransformStore& store = transform().store();
        const glm::vec3* positions = store.positions();
        const std::uint8_t* roots = store.roots();
        const std::size_t n = std::min(list.size(), body->followerSlots().size());
        // One follower's push, summed in list order; inlined into both sweeps below.
        auto push = [&](std::uint32_t slot) __attribute__((always_inline)) {
            const glm::vec3 other = roots[slot] ? positions[slot] : store.WorldPosition(slot);
            const glm::vec3 d = other - self;
            // Most followers are far: a squared test with margin skips the root, the exact
            // length decides.
            if (glm::dot(d, d) >= farSquared) return;
            if (glm::length(d) < radius) sum += Flee(other);
        };
        // This Item's own index in the list, when the Body keeps it (it always does, the list
        // holds no empty slots): then the sweep is the positions alone, on either side of it.
        // Checked on what the sweep reads anyway: the link to the Body (the same as followedBody,
        // which is live) and the slot at that index (a live transform's own).
        if (listedIn_.SameLink(followedBody) && listedAt_ < n &&
            slots[listedAt_] == transform().slot()) {
            for (std::size_t i = 0; i < listedAt_; ++i)
                push(slots[i]);
            for (std::size_t i = listedAt_ + 1; i < n; ++i)
                push(slots[i]);
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                if (list[i] && list[i] != this) push(slots[i]);
            }
        }
    }
    separationForce = sum;
    return sum;
}

glm::vec3 Item::Alignment() const {
    return flockManager->averageDir * maxSpeed - velocity;
}

void Item::CircleFollow(const engine::Transform& target) {
    transform().SetPosition(target.position() + offsetPos);
}
