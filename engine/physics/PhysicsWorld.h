#pragma once

#include <box2d/b2_dynamic_tree.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/TransformStore.h"
#include "engine/physics/SpatialGrid.h"

namespace engine {

class Collider2D;
class Component;
struct ContactFilter2D;

// The colliders of one scene in a grid (or Box2D's dynamic AABB tree), used directly: the game
// needs overlaps and trigger contacts, not rigid-body dynamics. Before every query and before the
// contacts of a frame, one pass over the transforms moved since the last one brings the broadphase
// up to date; a move itself costs the physics nothing.
class PhysicsWorld {
public:
    // Both broadphases give the same overlaps; the grid is the default (see bench/PhysicsBench).
    enum class Broadphase { Grid, Tree };

    // What new scenes get; the benchmark and the tests switch it.
    static inline Broadphase defaultBroadphase = Broadphase::Grid;

    explicit PhysicsWorld(Broadphase broadphase = defaultBroadphase);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // Once per frame: sync, then trigger enter / stay / exit.
    void Step();

    // Fills results with colliders overlapping the given one (never itself); returns the count,
    // none while the given one takes no part (disabled, inactive, unregistered).
    // With owners as long as results, each one's owner (Collider2D::owner) beside it, read from
    // the broadphase's own list: the caller reaches what it found without visiting a collider.
    int Overlap(const Collider2D& collider, const ContactFilter2D& filter,
                std::span<Collider2D*> results, std::span<Component*> owners = {});

    // Asks ahead for the grid's lines a query from this collider reads first: the heads of its
    // cells, or (later, once those are in) their first chunks. Changes nothing.
    void PrefetchOverlap(const Collider2D& collider, bool chunks) const;

    std::size_t colliderCount() const { return colliders_.size(); }

    // Called by the colliders.
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    // Its radius or offset changed.
    void Reshape(Collider2D& collider);
    // It came to take part in queries and contacts, or ceased to (enabled and active).
    void SetLive(Collider2D& collider, bool live);
    // Called by the scene: some object got a component, which may listen to triggers.
    void ComponentsChanged() { listenersStale_ = true; }

private:
    struct Contact {
        std::uint64_t key;  // (smaller serial << 32) | larger serial
        Collider2D* a;
        Collider2D* b;
    };
    // A collider's world circle, in a flat list that the broadphase indexes (by proxy id):
    // queries test these without visiting the colliders. 16 bytes each, apart from the rest of
    // the proxy: a search reads a quarter of a cache line per candidate, and a large crowd's
    // circles stay in cache.
    struct Circle {
        glm::vec2 center{0.0f};
        float radius = 0.0f;
        bool live = false;  // enabled, on an active object: participates()
    };
    // What the sync of a moved root needs, so that the pass over the moved slots reads these
    // lists and the transforms' arrays, not the colliders: 32 bytes, two to a cache line.
    struct Proxy {
        SpatialGrid::CellRange cells;  // grid cells as of the last sync
        std::uint32_t slot = 0;        // its transform's
        std::int32_t nextOnSlot = -1;  // the next collider on the same transform
        float shapeRadius = 0.0f;
        bool atOrigin = true;  // no offset: the centre is the transform's position
    };
    // What a query hands back: the collider and the owner it names, read together.
    struct Found {
        Collider2D* collider = nullptr;
        Component* owner = nullptr;  // as of the collider's entry or the last refresh
    };

    template <class Sink>
    struct TreeWalk;
    // Calls sink(found) for each collider overlapping self, until sink returns false.
    template <class Sink>
    void ForEachOverlap(const Collider2D& self, bool useTriggers, Sink&& sink);
    b2AABB BoundsOf(const Collider2D& c) const;
    void Measure(std::uint32_t id);
    void SyncProxy(std::uint32_t id);
    // After Measure: whether the circle left its grid cells (the tree is moved at once).
    bool Leaves(std::uint32_t id);
    void MoveInGrid(std::uint32_t id);
    void PrefetchMove(std::uint32_t id, bool chunks) const;
    // The grid's moves a sync found, in order.
    void MoveLeaving();
    // A grid world of a few thousand colliders stays in cache: asking ahead would be
    // instructions only.
    bool PrefetchesPay() const {
        constexpr std::size_t kPrefetchingWorld = 4096;
        return broadphase_ == Broadphase::Grid && proxies_.size() >= kPrefetchingWorld;
    }

    void SyncMoved();
    // The slot follows a root on read from the root's origin.
    bool OnReadAtParent(std::uint32_t slot) const;
    // A collider at its object's origin: its circle at that point, scaled, as Measure and
    // SyncProxy take it; true when it left its grid cells.
    bool PlaceAtOrigin(std::uint32_t index, const glm::vec3& position, const glm::vec3& scale);
    void LinkSlot(Collider2D& collider);
    void UnlinkSlot(Collider2D& collider);
    void RefreshListeners(Collider2D& collider);
    void CollectContacts();
    void Deliver(Collider2D& self, Collider2D& other, int kind);

    Broadphase broadphase_;
    b2DynamicTree tree_;
    SpatialGrid grid_;
    std::vector<Proxy> proxies_;
    std::vector<Found> found_;     // by proxy id
    std::vector<Circle> circles_;  // by proxy id
    std::vector<std::uint32_t> freeProxies_;
    std::vector<std::uint32_t> leaving_;  // by a sync: the proxies that left their cells
    std::vector<Collider2D*> colliders_;
    std::vector<std::uint32_t> listedAt_;  // by proxy id: its collider's index in colliders_
    std::vector<Collider2D*> listening_;   // the colliders whose objects hear trigger contacts
    bool listenersStale_ = true;
    TransformStore* store_ = nullptr;      // the scene's, known from the first collider
    std::vector<std::int32_t> slotProxy_;  // by transform slot: its first collider's proxy, or -1
    std::vector<Contact> previous_;
    std::vector<Contact> current_;
    std::uint32_t nextSerial_ = 1;
};

}  // namespace engine
