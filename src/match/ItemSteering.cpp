#include "src/match/ItemSteering.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "src/match/Agent.h"
#include "src/match/Body.h"
#include "src/match/FlockManager.h"
#include "src/match/Item.h"

void ItemSteering::Reserve(std::size_t n) {
    flags.reserve(n);
    slots.reserve(n);
    state.reserve(n);
    items.reserve(n);
}

std::size_t ItemSteering::Add(Item& item, const Entry& entry) {
    flags.push_back(entry.flags);
    slots.push_back(item.transform().slot());
    state.push_back(entry.state);
    items.push_back(&item);
    store_ = &item.transform().store();
    return items.size() - 1;
}

ItemSteering::Entry ItemSteering::Get(std::size_t i) const {
    return {.state = state[i], .flags = flags[i]};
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

// A follower that is another object's child: rare, and kept off the sweep's hot path, so that
// the sweep's values stay in registers.
[[gnu::cold, gnu::noinline]] glm::vec3 ChildPosition(const engine::TransformStore& store,
                                                     std::uint32_t slot) {
    return store.WorldPosition(slot);
}

}  // namespace

void ItemSteering::Flock(std::size_t i, float dt) {
    engine::TransformStore& store = *store_;
    State& s = state[i];
    const std::uint32_t slot = slots[i];
    // Nearly every Item is a plain root: then its step reads and writes the store's arrays and
    // never visits its Transform, one line fewer per flocking Item.
    const bool plain = store.plainRoot(slot);
    glm::vec3 position = plain ? store.position(slot) : store.owner(slot)->position();
    glm::vec3 force(0.0f);
    const Tuning& k = s.tuning;
    glm::vec3 v = s.velocity;
    if (const FlockManager* manager = s.flock.get()) {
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
    s.velocity = v;
    s.direction = d;
    // A zero direction keeps the previous facing.
    const bool turned = d != glm::vec3(0.0f);
    if (plain) {
        if (turned) {
            store.MovePlainRoot(slot, position, engine::Rot::Up(d));
        } else {
            store.MovePlainRoot(slot, position);
        }
        return;
    }
    engine::Transform& t = *store.owner(slot);
    if (turned) {
        t.SetPositionAndRot(position, engine::Rot::Up(d));
    } else {
        t.SetPosition(position);
    }
}

void ItemSteering::HoldFormation(std::size_t i) {
    Body* body = state[i].followed.get();
    if (!body) {
        // Its Body is gone, and a link never comes back: from now on its step skips the link.
        Set(i, kLinked, false);
        return;
    }
    if (body->groupStyle == GroupStyle::circle) items[i]->CircleFollow(body->transform());
}

void ItemSteering::CountProtection(std::size_t i, float dt) {
    float& left = state[i].protectTime;
    left -= dt;
    if (left <= 0.0f) {
        left = 1.0f;
        Set(i, kProtected, false);
    }
}

glm::vec3 ItemSteering::Separation(std::size_t i, const glm::vec3& position,
                                   const engine::TransformStore& store) const {
    // In hand: the sweep's calls out (a child's world position) could otherwise make the
    // compiler read it again for every follower.
    const glm::vec3 self = position;
    glm::vec3 sum(0.0f);
    const State& s = state[i];
    Body* body = s.followed.get();
    if (!body) return sum;
    const float radius = s.tuning.separationRadius;
    const float maxSpeed = s.tuning.maxSpeed;
    const glm::vec3 v = s.velocity;
    const float far = radius * 1.001f + 1e-6f;
    const float farSquared = far * far;
    // The Body's list of follower slots stands index for index with its ItemList: one sweep over
    // the scene's position array instead of a visit to every follower's object. Nothing changes
    // either list during the sweep.
    const std::vector<Item*>& list = body->ItemList;
    const std::uint32_t* followers = body->followerSlots().data();
    const glm::vec3* positions = store.positions();
    const std::uint8_t* roots = store.roots();
    const std::size_t n = std::min(list.size(), body->followerSlots().size());
    // One follower's push, summed in list order; inlined into both sweeps below.
    auto push = [&](std::uint32_t other) __attribute__((always_inline)) {
        const glm::vec3 p = roots[other] ? positions[other] : ChildPosition(store, other);
        // Most followers are far: a squared test with margin skips the root, the exact length
        // decides. The plane's part of the square first: adding z's square can only make it
        // larger, so what it skips the whole square would skip too.
        const float dx = p.x - self.x, dy = p.y - self.y;
        if (dx * dx + dy * dy >= farSquared) return;
        const glm::vec3 d = p - self;
        if (glm::dot(d, d) >= farSquared) return;
        if (glm::length(d) < radius) sum += Flee(self, v, maxSpeed, p);
    };
    // This Item's own index in the list, when the Body keeps it (it always does, the list holds
    // no empty slots): then the sweep is the positions alone, on either side of it. Checked on
    // what the sweep reads anyway: the link to the Body (the same as the followed one, which is
    // live) and the slot at that index (a live transform's own).
    const std::size_t at = s.listedAt;
    if (s.listedIn.SameLink(s.followed) && at < n && followers[at] == slots[i]) {
        for (std::size_t k = 0; k < at; ++k)
            push(followers[k]);
        for (std::size_t k = at + 1; k < n; ++k)
            push(followers[k]);
    } else {
        const Item* me = items[i];
        for (std::size_t k = 0; k < n; ++k) {
            if (list[k] && list[k] != me) push(followers[k]);
        }
    }
    return sum;
}
