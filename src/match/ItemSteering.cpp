#include "src/match/ItemSteering.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "src/match/Agent.h"
#include "src/match/Body.h"
#include "src/match/FlockManager.h"
#include "src/match/Item.h"

void ItemSteering::Reserve(std::size_t n) {
    velocity.reserve(n);
    direction.reserve(n);
    flags.reserve(n);
    protectTime.reserve(n);
    slot.reserve(n);
    tuning.reserve(n);
    followed.reserve(n);
    flock.reserve(n);
    listedIn.reserve(n);
    listedAt.reserve(n);
    items.reserve(n);
}

std::size_t ItemSteering::Add(Item& item, std::uint32_t itemSlot, const Entry& entry) {
    velocity.push_back(entry.velocity);
    direction.push_back(entry.direction);
    flags.push_back(entry.flags);
    protectTime.push_back(entry.protectTime);
    slot.push_back(itemSlot);
    tuning.push_back(entry.tuning);
    followed.push_back(entry.followed);
    flock.push_back(entry.flock);
    listedIn.push_back(entry.listedIn);
    listedAt.push_back(entry.listedAt);
    items.push_back(&item);
    store_ = &item.transform().store();
    return items.size() - 1;
}

ItemSteering::Entry ItemSteering::Get(std::size_t i) const {
    return {.velocity = velocity[i],
            .direction = direction[i],
            .flags = flags[i],
            .protectTime = protectTime[i],
            .tuning = tuning[i],
            .followed = followed[i],
            .flock = flock[i],
            .listedIn = listedIn[i],
            .listedAt = listedAt[i]};
}

namespace {

// The Agent's Seek and Flee, on the values in hand; inline, as the Agent's are.
inline __attribute__((always_inline)) glm::vec3 Seek(const glm::vec3& position,
                                                     const glm::vec3& velocity, float maxSpeed,
                                                     const glm::vec3& target) {
    return Agent::Normalise(target - position) * maxSpeed - velocity;
}
inline __attribute__((always_inline)) glm::vec3 Flee(const glm::vec3& position,
                                                     const glm::vec3& velocity, float maxSpeed,
                                                     const glm::vec3& predator) {
    return Agent::Normalise(position - predator) * maxSpeed - velocity;
}

}  // namespace

void ItemSteering::Flock(std::size_t i, float dt) {
    engine::TransformStore& store = *store_;
    engine::Transform& t = *store.owner(slot[i]);
    glm::vec3 position = t.position();
    glm::vec3 force(0.0f);
    const Tuning& k = tuning[i];
    glm::vec3 v = velocity[i];
    if (const FlockManager* manager = flock[i].get()) {
        force += Seek(position, v, k.maxSpeed, manager->averagePos) * manager->weightCohesion;
        force += Separation(i, position, store) * manager->weightSeparation;
    }
    force = Agent::ClampLength(force, k.maxForce);
    glm::vec3 acceleration(0.0f);
    acceleration += force / k.mass;
    v += acceleration * dt;
    v = Agent::ClampLength(v, k.maxSpeed);
    position += v * dt;
    const glm::vec3 d = Agent::Normalise(v);
    velocity[i] = v;
    direction[i] = d;
    // A zero direction keeps the previous facing.
    if (d != glm::vec3(0.0f)) {
        t.SetPositionAndRot(position, engine::Rot::Up(d));
    } else {
        t.SetPosition(position);
    }
}

void ItemSteering::HoldFormation(std::size_t i) {
    Body* body = followed[i].get();
    if (body && body->groupStyle == GroupStyle::circle) items[i]->CircleFollow(body->transform());
}

void ItemSteering::CountProtection(std::size_t i, float dt) {
    protectTime[i] -= dt;
    if (protectTime[i] <= 0.0f) {
        protectTime[i] = 1.0f;
        Set(i, kProtected, false);
    }
}

glm::vec3 ItemSteering::Separation(std::size_t i, const glm::vec3& self,
                                   const engine::TransformStore& store) const {
    glm::vec3 sum(0.0f);
    Body* body = followed[i].get();
    if (!body) return sum;
    const float radius = tuning[i].separationRadius;
    const float maxSpeed = tuning[i].maxSpeed;
    const glm::vec3 v = velocity[i];
    const float far = radius * 1.001f + 1e-6f;
    const float farSquared = far * far;
    // The Body's list of follower slots stands index for index with its ItemList: one sweep over
    // the scene's position array instead of a visit to every follower's object. Nothing changes
    // either list during the sweep.
    const std::vector<Item*>& list = body->ItemList;
    const std::uint32_t* slots = body->followerSlots().data();
    const glm::vec3* positions = store.positions();
    const std::uint8_t* roots = store.roots();
    const std::size_t n = std::min(list.size(), body->followerSlots().size());
    // One follower's push, summed in list order; inlined into both sweeps below.
    auto push = [&](std::uint32_t other) __attribute__((always_inline)) {
        const glm::vec3 p = roots[other] ? positions[other] : store.WorldPosition(other);
        const glm::vec3 d = p - self;
        // Most followers are far: a squared test with margin skips the root, the exact length
        // decides.
        if (glm::dot(d, d) >= farSquared) return;
        if (glm::length(d) < radius) sum += Flee(self, v, maxSpeed, p);
    };
    // This Item's own index in the list, when the Body keeps it (it always does, the list holds
    // no empty slots): then the sweep is the positions alone, on either side of it. Checked on
    // what the sweep reads anyway: the link to the Body (the same as the followed one, which is
    // live) and the slot at that index (a live transform's own).
    const std::size_t at = listedAt[i];
    if (listedIn[i].SameLink(followed[i]) && at < n && slots[at] == slot[i]) {
        for (std::size_t k = 0; k < at; ++k)
            push(slots[k]);
        for (std::size_t k = at + 1; k < n; ++k)
            push(slots[k]);
    } else {
        const Item* me = items[i];
        for (std::size_t k = 0; k < n; ++k) {
            if (list[k] && list[k] != me) push(slots[k]);
        }
    }
    return sum;
}
