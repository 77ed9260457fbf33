#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {
class TransformStore;
}
class Body;
class FlockManager;
class Item;

// The Items' steering state side by side, one entry per Item in the order they entered the arena:
// a crowd's step streams through these arrays and the scene's transform store, and visits an
// Item's object only when it holds a circle formation.
class ItemSteering {
public:
    enum Flag : std::uint8_t {
        kFollowed = 1,   // hasFollowed
        kHead = 2,       // isHeadObject
        kProtected = 4,  // isProtectState
        kStarted = 8,    // the component has started ...
        kLive = 16,      // ... and is live: the scene would step it
        kLinked = 32,    // a followed Body was set, and was not yet seen gone
    };
    static constexpr std::uint8_t kSteps = kStarted | kLive;

    // The fixed values of one Item's steering.
    struct Tuning {
        float maxSpeed = 5.0f;
        float maxForce = 10.0f;
        float mass = 1.0f;
        float separationRadius = 2.0f;
    };

    // The rest of one Item's state, in one record: a flocking Item reads nearly all of it, and
    // the flocking Items of a crowd are spread among the free ones, so two lines of one record
    // are cheaper than a line of each of ten arrays.
    struct alignas(64) State {
        glm::vec3 velocity{0.0f};
        glm::vec3 direction{0.0f};
        float protectTime = 1.0f;
        Tuning tuning;
        // The Body whose ItemList holds the Item, and at which index; that Body keeps both.
        std::uint32_t listedAt = 0;
        engine::Ref<Body> followed;
        engine::Ref<FlockManager> flock;
        engine::Ref<Body> listedIn;
        // Where its step last read its Body's follower slots: an address to fetch ahead of the
        // next step, never read (the list may have moved since).
        const std::uint32_t* followersSeen = nullptr;
    };

    // One Item's entry on its own, for an Item outside any arena and for moving between the two.
    struct Entry {
        State state;
        std::uint8_t flags = 0;
    };

    void Reserve(std::size_t n);
    // Appends the Item at the next index, with its values so far.
    std::size_t Add(Item& item, const Entry& entry);
    Entry Get(std::size_t i) const;
    std::size_t size() const { return items.size(); }

    bool Has(std::size_t i, Flag flag) const { return (flags[i] & flag) != 0; }
    void Set(std::size_t i, Flag flag, bool on) {
        flags[i] = static_cast<std::uint8_t>(on ? (flags[i] | flag) : (flags[i] & ~flag));
    }

    // One Item's whole step: its flocking or its place in a ring, then its protection's clock.
    // Inline: most Items of a crowd stand free, and their step is the two tests.
    void Step(std::size_t i, float dt) {
        if (Flocks(i)) {
            Flock(i, dt);
        } else if (Has(i, kLinked)) {
            HoldFormation(i);
        }
        if (Has(i, kProtected)) CountProtection(i, dt);
    }
    // The Items from `from` to `to`, in order, each the scene would step.
    void StepRun(std::size_t from, std::size_t to, float dt);
    bool Flocks(std::size_t i) const { return (flags[i] & (kHead | kFollowed)) == kFollowed; }

    // The push away from the followers of the same Body closer than the separation radius, at
    // `self`, summed in list order.
    glm::vec3 Separation(std::size_t i, const glm::vec3& self,
                         const engine::TransformStore& store) const;

    // Index for index: the flags, which every step tests, and each Item's transform slot, which
    // the searches over all Items sweep, side by side; the rest per Item.
    std::vector<std::uint8_t> flags;
    std::vector<std::uint32_t> slots;
    std::vector<State> state;
    std::vector<Item*> items;

private:
    // Ahead of the step, for an Item that will flock: its record, then (once that is in) the
    // lines its links lead to. A crowd's flocking Items lie scattered among the free ones, each
    // with its own Body, so the step otherwise waits on each of these in turn.
    bool WillFlock(std::size_t i) const { return (flags[i] & kSteps) == kSteps && Flocks(i); }
    void PrefetchRecord(std::size_t i) const;
    void PrefetchLinks(std::size_t i) const;
    // The step, the same operations in the same order: sync, reset, build (the flock's
    // pull and the push from the others), clamp, apply, integrate, write.
    void Flock(std::size_t i, float dt);
    // The step in glm::vec2 (an Item in the plane) or glm::vec3, from the Item's position. False,
    // with nothing written, when a vec2 step finds a close follower off the plane.
    template <class V>
    bool Steer(std::size_t i, float dt, const FlockManager* manager, const glm::vec3& from,
               bool plain);
    // One Item's step in its three parts: the pull of its flock (what it reads of the others),
    // the integration (its own values alone) and the write to its transform.
    template <class V>
    struct Moving {
        std::size_t i = 0;
        V position{0.0f};
        V force{0.0f};
        V direction{0.0f};
    };
    template <class V>
    bool Pull(Moving<V>& m, const FlockManager* manager);
    template <class V>
    void Integrate(Moving<V>& m, float dt);
    template <class V>
    void Write(const Moving<V>& m, bool plain);
    // The Items' run steps its flocking Items in small batches: each pulled in turn, then all
    // integrated and written in order. An Item's pull reads its Body's followers; one of those
    // waiting in the batch would be read where it stood, so the batch is finished first.
    void StepInBatches(std::size_t i, float dt);
    bool WaitsOnBatch(std::size_t i) const;
    // Pulls a flocking Item into the batch when its step can be put off (a plain root in the
    // plane); false otherwise, with nothing of its step written.
    bool Batch(std::size_t i);
    // Integrates and writes the batch's steps, in order, and counts their protection.
    void FinishBatch(float dt);
    // Separation's sum into `sum`; false when a vec2 sweep finds a close follower off the plane.
    // Where it found this Item in its Body's slots goes to `seen`, when given.
    template <class V>
    bool SeparationSum(std::size_t i, const V& self, const engine::TransformStore& store, V& sum,
                       const std::uint32_t** seen = nullptr) const;
    void HoldFormation(std::size_t i);
    void CountProtection(std::size_t i, float dt);

    engine::TransformStore* store_ = nullptr;  // the scene's, where every Item's transform lives
    // Flocking Items pulled and not yet written: their integrations, each a chain of square
    // roots and divisions, then run side by side.
    static constexpr std::size_t kBatch = 4;
    Moving<glm::vec2> batch_[kBatch];
    std::size_t batched_ = 0;
};
