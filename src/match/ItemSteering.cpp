#include "src/match/ItemSteering.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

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

// The Agent's Seek and Flee, on the values in hand, in three components or (for an Item in the
// plane) two; inline, as the Agent's are. In the plane every z the three would work with is +0,
// so the two give the same x and y, bit for bit, and the three's z stays +0.
template <class V>
inline __attribute__((always_inline)) V Seek(const V& position, const V& velocity, float maxSpeed,
                                             const V& target) {
    return Agent::Normalise(target - position) * maxSpeed - velocity;
}
template <class V>
inline __attribute__((always_inline)) V Flee(const V& position, const V& velocity, float maxSpeed,
                                             const V& predator) {
    return Agent::Normalise(position - predator) * maxSpeed - velocity;
}

bool IsPlusZero(float f) {
    return f == 0.0f && !std::signbit(f);
}

template <class V>
V From3(const glm::vec3& v) {
    if constexpr (std::is_same_v<V, glm::vec2>) {
        return {v.x, v.y};
    } else {
        return v;
    }
}
template <class V>
glm::vec3 To3(const V& v) {
    if constexpr (std::is_same_v<V, glm::vec2>) {
        return {v.x, v.y, 0.0f};
    } else {
        return v;
    }
}

// An Item whose step stays in the plane, as far as its own values tell: the sweep may still find
// a close follower above it.
bool InPlane(const ItemSteering::State& s, const glm::vec3& position, const FlockManager* manager) {
    return IsPlusZero(position.z) && IsPlusZero(s.velocity.z) &&
           (!manager || IsPlusZero(manager->averagePos.z));
}

// A follower that is another object's child: rare, and kept off the sweep's hot path, so that
// the sweep's values stay in registers.
[[gnu::cold, gnu::noinline]] glm::vec3 ChildPosition(const engine::TransformStore& store,
                                                     std::uint32_t slot) {
    return store.WorldPosition(slot);
}

}  // namespace

[[gnu::always_inline]] inline void ItemSteering::PrefetchRecord(std::size_t i) const {
    if (!WillFlock(i)) return;
    __builtin_prefetch(&state[i]);
    __builtin_prefetch(reinterpret_cast<const char*>(&state[i]) + 64);
}

[[gnu::always_inline]] inline void ItemSteering::PrefetchLinks(std::size_t i) const {
    if (!WillFlock(i)) return;
    // The lines the step reads: the flock's centre and weights, the Body's lists and this
    // Item's place in them (as of its last step: an address, not a read).
    const State& s = state[i];
    s.flock.Prefetch(&FlockManager::averagePos);
    s.followed.Prefetch(&Body::ItemList);
    if (s.followersSeen) __builtin_prefetch(s.followersSeen);
}

void ItemSteering::StepRun(std::size_t from, std::size_t to, float dt) {
    to = std::min(to, size());
    // A run of a few thousand Items keeps its records and what they link to in cache from one
    // frame to the next: there the prefetches would be instructions only (measured at 1x and
    // 10x crowds), beyond it they cover the waits.
    constexpr std::size_t kPrefetchingRun = 4096;
    if (to < from + kPrefetchingRun) {
        for (std::size_t i = from; i < to; ++i) {
            if ((flags[i] & kSteps) == kSteps) StepInBatches(i, dt);
        }
    } else {
        // No value depends on the prefetches: the records at twice the distance, what their
        // links lead to once the records are in.
        constexpr std::size_t kAhead = 8;
        for (std::size_t i = from; i < to; ++i) {
            if (i + 2 * kAhead < to) PrefetchRecord(i + 2 * kAhead);
            if (i + kAhead < to) PrefetchLinks(i + kAhead);
            if ((flags[i] & kSteps) == kSteps) StepInBatches(i, dt);
        }
    }
    FinishBatch(dt);
}

[[gnu::always_inline]] inline void ItemSteering::StepInBatches(std::size_t i, float dt) {
    if (Flocks(i)) {
        if (WaitsOnBatch(i)) FinishBatch(dt);
        if (Batch(i)) {
            if (batched_ == kBatch) FinishBatch(dt);
            return;
        }
    } else if (!Has(i, kLinked)) {
        // A free Item's step is its protection's clock alone: it reads no one, nor is it read.
        if (Has(i, kProtected)) CountProtection(i, dt);
        return;
    }
    FinishBatch(dt);
    Step(i, dt);
}

bool ItemSteering::WaitsOnBatch(std::size_t i) const {
    // Its sweep reads the followers its Body lists; a batched Item stands in the list of the
    // Body that holds it.
    const engine::Ref<Body>& followed = state[i].followed;
    for (std::size_t k = 0; k < batched_; ++k) {
        if (state[batch_[k].i].listedIn.SameLink(followed)) return true;
    }
    return false;
}

bool ItemSteering::Batch(std::size_t i) {
    const State& s = state[i];
    const std::uint32_t slot = slots[i];
    if (!store_->plainRoot(slot)) return false;
    const glm::vec3 position = store_->position(slot);
    const FlockManager* manager = s.flock.get();
    if (!InPlane(s, position, manager)) return false;
    Moving<glm::vec2>& m = batch_[batched_];
    m = {.i = i, .position = {position.x, position.y}};
    if (!Pull(m, manager)) return false;
    ++batched_;
    return true;
}

void ItemSteering::FinishBatch(float dt) {
    // The integrations side by side: each waits on its own roots and divisions, not on the
    // others', so the processor works them at once.
    for (std::size_t k = 0; k < batched_; ++k)
        Integrate(batch_[k], dt);
    for (std::size_t k = 0; k < batched_; ++k) {
        Write(batch_[k], true);
        const std::size_t i = batch_[k].i;
        if (Has(i, kProtected)) CountProtection(i, dt);
    }
    batched_ = 0;
}

void ItemSteering::Flock(std::size_t i, float dt) {
    const State& s = state[i];
    const FlockManager* manager = s.flock.get();
    // Nearly every Item is a plain root: then its step reads and writes the store's arrays and
    // never visits its Transform, one line fewer per flocking Item.
    const std::uint32_t slot = slots[i];
    const bool plain = store_->plainRoot(slot);
    const glm::vec3 position = plain ? store_->position(slot) : store_->owner(slot)->position();
    // Every Item of a match lies in the plane: there the step is worked in two components.
    if (InPlane(s, position, manager) && Steer<glm::vec2>(i, dt, manager, position, plain)) return;
    Steer<glm::vec3>(i, dt, manager, position, plain);
}

template <class V>
bool ItemSteering::Steer(std::size_t i, float dt, const FlockManager* manager,
                         const glm::vec3& from, bool plain) {
    Moving<V> m{.i = i, .position = From3<V>(from), .force = V(0.0f)};
    if (!Pull(m, manager)) return false;
    Integrate(m, dt);
    Write(m, plain);
    return true;
}

template <class V>
bool ItemSteering::Pull(Moving<V>& m, const FlockManager* manager) {
    State& s = state[m.i];
    const V v = From3<V>(s.velocity);
    if (manager) {
        V push(0.0f);
        // Off the plane after all (a follower near it stands above it): the three components.
        if (!SeparationSum(m.i, m.position, *store_, push, &s.followersSeen)) return false;
        m.force += Seek(m.position, v, s.tuning.maxSpeed, From3<V>(manager->averagePos)) *
                   manager->weightCohesion;
        m.force += push * manager->weightSeparation;
    }
    return true;
}

template <class V>
void ItemSteering::Integrate(Moving<V>& m, float dt) {
    State& s = state[m.i];
    const Tuning& k = s.tuning;
    V v = From3<V>(s.velocity);
    const V force = Agent::ClampLength(m.force, k.maxForce);
    V acceleration(0.0f);
    acceleration += force / k.mass;
    v += acceleration * dt;
    v = Agent::ClampLength(v, k.maxSpeed);
    m.position += v * dt;
    m.direction = Agent::Normalise(v);
    s.velocity = To3(v);
    s.direction = To3(m.direction);
}

template <class V>
void ItemSteering::Write(const Moving<V>& m, bool plain) {
    engine::TransformStore& store = *store_;
    // A zero direction keeps the previous facing.
    const bool turned = m.direction != V(0.0f);
    const glm::vec3 at = To3(m.position);
    const std::uint32_t slot = slots[m.i];
    if (plain) {
        if (turned) {
            store.MovePlainRoot(slot, at, engine::Rot::Up(To3(m.direction)));
        } else {
            store.MovePlainRoot(slot, at);
        }
        return;
    }
    engine::Transform& t = *store.owner(slot);
    if (turned) {
        t.SetPositionAndRot(at, engine::Rot::Up(To3(m.direction)));
    } else {
        t.SetPosition(at);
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
    glm::vec3 sum(0.0f);
    SeparationSum(i, position, store, sum);
    return sum;
}

template <class V>
bool ItemSteering::SeparationSum(std::size_t i, const V& position,
                                 const engine::TransformStore& store, V& sum,
                                 const std::uint32_t** seen) const {
    constexpr bool inPlane = std::is_same_v<V, glm::vec2>;
    // In hand: the sweep's calls out (a child's world position) could otherwise make the
    // compiler read it again for every follower.
    const V self = position;
    const State& s = state[i];
    Body* body = s.followed.get();
    if (!body) return true;
    const float radius = s.tuning.separationRadius;
    const float maxSpeed = s.tuning.maxSpeed;
    const V v = From3<V>(s.velocity);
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
    bool planar = true;
    // One follower's push, summed in list order; inlined into both sweeps below. False once a
    // close follower is off the plane.
    auto push = [&](std::uint32_t other) __attribute__((always_inline)) {
        const glm::vec3 p = roots[other] ? positions[other] : ChildPosition(store, other);
        // Most followers are far: a squared test with margin skips the root, the exact length
        // decides. The plane's part of the square first: adding z's square can only make it
        // larger, so what it skips the whole square would skip too.
        const float dx = p.x - self.x, dy = p.y - self.y;
        if (dx * dx + dy * dy >= farSquared) return true;
        if constexpr (inPlane) {
            if (!IsPlusZero(p.z)) return planar = false;
        }
        const V d = From3<V>(p) - self;
        if (glm::dot(d, d) >= farSquared) return true;
        if (glm::length(d) < radius) sum += Flee(self, v, maxSpeed, From3<V>(p));
        return true;
    };
    // This Item's own index in the list, when the Body keeps it (it always does, the list holds
    // no empty slots): then the sweep is the positions alone, on either side of it. Checked on
    // what the sweep reads anyway: the link to the Body (the same as the followed one, which is
    // live) and the slot at that index (a live transform's own).
    const std::size_t at = s.listedAt;
    if (s.listedIn.SameLink(s.followed) && at < n && followers[at] == slots[i]) {
        if (seen) *seen = followers + at;
        for (std::size_t k = 0; k < at && planar; ++k)
            push(followers[k]);
        for (std::size_t k = at + 1; k < n && planar; ++k)
            push(followers[k]);
    } else {
        const Item* me = items[i];
        for (std::size_t k = 0; k < n && planar; ++k) {
            if (list[k] && list[k] != me) push(followers[k]);
        }
    }
    return planar;
}
