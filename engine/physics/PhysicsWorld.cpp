#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/TriggerListener.h"

namespace engine {

namespace {

enum ContactKind { kEnter = 0, kStay = 1, kExit = 2 };

b2AABB Box(glm::vec2 p, float r) {
    b2AABB box;
    box.lowerBound = b2Vec2(p.x - r, p.y - r);
    box.upperBound = b2Vec2(p.x + r, p.y + r);
    return box;
}

}  // namespace

// Box2D's tree calls back with its proxy ids; their user data is our proxy index.
template <class Sink>
struct PhysicsWorld::TreeWalk {
    const b2DynamicTree* tree;
    Sink* sink;
    bool QueryCallback(int32 treeId) {
        return (*sink)(static_cast<std::uint32_t>(
            reinterpret_cast<std::uintptr_t>(tree->GetUserData(treeId))));
    }
};

template <class Sink>
void PhysicsWorld::ForEachOverlap(const Collider2D& self, bool useTriggers, Sink&& sink) {
    const auto selfId = static_cast<std::uint32_t>(self.proxyId_);
    const Circle me = circles_[selfId];
    // The circles first, from the flat list: only a collider that overlaps is visited.
    auto overlaps = [&](std::uint32_t id) {
        if (id == selfId) return false;
        const Circle& other = circles_[id];
        const glm::vec2 d = me.center - other.center;
        const float r = me.radius + other.radius;
        return d.x * d.x + d.y * d.y <= r * r;  // NaN-safe
    };
    auto take = [&](std::uint32_t id) {
        if (!circles_[id].live) return true;
        const Found& found = found_[id];
        if (!useTriggers && found.collider->isTrigger) return true;
        return sink(found);
    };
    if (broadphase_ == Broadphase::Tree) {
        auto test = [&](std::uint32_t id) { return !overlaps(id) || take(id); };
        TreeWalk<decltype(test)> walk{&tree_, &test};
        tree_.Query(&walk, BoundsOf(self));
    } else {
        // Each overlapping candidate in its first cell only, found from its own circle, which
        // placed it: no mark to write per candidate.
        grid_.QueryFirst(me.center, me.radius, [&](std::uint32_t id, const SpatialGrid::Walk& at) {
            if (!overlaps(id)) return true;
            const Circle& k = circles_[id];
            if (!at.First(grid_.LowerCell(k.center, k.radius))) return true;
            return take(id);
        });
    }
}

b2AABB PhysicsWorld::BoundsOf(const Collider2D& c) const {
    const Circle& k = circles_[static_cast<std::size_t>(c.proxyId_)];
    return Box(k.center, k.radius);
}

void PhysicsWorld::Measure(std::uint32_t id) {
    const Proxy& p = proxies_[id];
    Circle& k = circles_[id];
    if (p.atOrigin && store_ && store_->isRoot(p.slot)) {
        // A root's circle from the arrays alone: the numbers worldCenter and worldRadius give.
        const glm::vec3& s = store_->scale(p.slot);
        k.center = glm::vec2(store_->position(p.slot));
        k.radius = p.shapeRadius * std::max(std::abs(s.x), std::abs(s.y));
    } else {
        const Collider2D& c = *found_[id].collider;
        k.center = c.worldCenter();
        k.radius = c.worldRadius();
    }
    // A broken transform parks the collider far outside any arena rather than in the broadphase.
    constexpr float kMax = 3.4028235e38f;  // the comparisons fail for NaN too
    if (!(std::abs(k.center.x) <= kMax && std::abs(k.center.y) <= kMax &&
          std::abs(k.radius) <= kMax)) {
        k.center = glm::vec2(1e30f);
        k.radius = 0.0f;
    }
}

PhysicsWorld::PhysicsWorld(Broadphase broadphase) : broadphase_(broadphase) {
    colliders_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders left at this point belong to objects that are going away with the scene.
    for (Collider2D* c : colliders_) {
        c->world_ = nullptr;
        c->proxyId_ = -1;
    }
}

void PhysicsWorld::Add(Collider2D& c) {
    c.serial_ = nextSerial_++;
    std::uint32_t id;
    if (freeProxies_.empty()) {
        id = static_cast<std::uint32_t>(proxies_.size());
        proxies_.emplace_back();
        found_.emplace_back();
        circles_.emplace_back();
        listedAt_.emplace_back();
        // Room to free every proxy: a death releases its colliders without allocating.
        if (freeProxies_.capacity() < proxies_.capacity())
            freeProxies_.reserve(proxies_.capacity());
        // And to move every one in a sync: steady play never allocates there either.
        if (leaving_.capacity() < proxies_.capacity()) leaving_.reserve(proxies_.capacity());
    } else {
        id = freeProxies_.back();
        freeProxies_.pop_back();
    }
    found_[id] = Found{&c, c.owner};
    c.proxyId_ = static_cast<std::int32_t>(id);
    LinkSlot(c);
    Reshape(c);
    circles_[id].live = c.isActiveAndEnabled();
    Measure(id);
    Proxy& p = proxies_[id];
    const Circle& k = circles_[id];
    if (broadphase_ == Broadphase::Tree) {
        // The tree keeps our proxy index as its user data.
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        c.treeId_ = tree_.CreateProxy(BoundsOf(c), reinterpret_cast<void*>(std::uintptr_t{id}));
    } else {
        grid_.Insert(id, k.center, k.radius, p.cells);
    }
    listedAt_[id] = static_cast<std::uint32_t>(colliders_.size());
    colliders_.push_back(&c);
    listenersStale_ = true;
}

void PhysicsWorld::LinkSlot(Collider2D& c) {
    TransformStore& store = c.transform().store();
    assert((!store_ || store_ == &store) && "a collider of another scene");
    store_ = &store;
    const std::uint32_t slot = c.transform().slot();
    if (slot >= slotProxy_.size()) slotProxy_.resize(std::size_t{slot} + 1, -1);
    Proxy& p = proxies_[static_cast<std::size_t>(c.proxyId_)];
    p.slot = slot;
    p.nextOnSlot = slotProxy_[slot];
    slotProxy_[slot] = c.proxyId_;
    store.SetTracked(slot, true);
}

void PhysicsWorld::SetLive(Collider2D& c, bool live) {
    if (c.proxyId_ >= 0) circles_[static_cast<std::size_t>(c.proxyId_)].live = live;
}

void PhysicsWorld::Reshape(Collider2D& c) {
    if (c.proxyId_ < 0) return;
    Proxy& p = proxies_[static_cast<std::size_t>(c.proxyId_)];
    p.shapeRadius = c.shapeRadius();
    p.atOrigin = c.offset() == glm::vec2(0.0f);
}

void PhysicsWorld::UnlinkSlot(Collider2D& c) {
    const std::uint32_t slot = c.transform().slot();
    if (slot >= slotProxy_.size()) return;
    for (std::int32_t* link = &slotProxy_[slot]; *link >= 0;
         link = &proxies_[static_cast<std::size_t>(*link)].nextOnSlot) {
        if (*link == c.proxyId_) {
            *link = proxies_[static_cast<std::size_t>(c.proxyId_)].nextOnSlot;
            break;
        }
    }
    if (slotProxy_[slot] < 0) c.transform().store().SetTracked(slot, false);
}

void PhysicsWorld::Remove(Collider2D& c) {
    if (c.proxyId_ >= 0) {
        UnlinkSlot(c);
        const auto id = static_cast<std::uint32_t>(c.proxyId_);
        if (broadphase_ == Broadphase::Tree) {
            tree_.DestroyProxy(c.treeId_);
            c.treeId_ = -1;
        } else {
            grid_.Remove(id, proxies_[id].cells);
        }
        proxies_[id] = Proxy{};
        found_[id] = Found{};
        circles_[id] = Circle{};
        freeProxies_.push_back(id);
        // The last collider takes its place: nothing depends on the list's order (contacts are
        // sorted by their pair's serials), and a scene that goes away removes every collider,
        // first to last.
        const std::uint32_t at = listedAt_[id];
        assert(at < colliders_.size() && colliders_[at] == &c);
        Collider2D* last = colliders_.back();
        colliders_[at] = last;
        listedAt_[static_cast<std::size_t>(last->proxyId_)] = at;
        colliders_.pop_back();
    }
    c.proxyId_ = -1;
    std::erase(listening_, &c);
    // A destroyed collider hears no exit and is never touched again.
    std::erase_if(previous_, [&c](const Contact& k) { return k.a == &c || k.b == &c; });
}

void PhysicsWorld::SyncProxy(std::uint32_t id) {
    Measure(id);
    if (Leaves(id)) MoveInGrid(id);
}

bool PhysicsWorld::Leaves(std::uint32_t id) {
    const Circle& k = circles_[id];
    if (broadphase_ == Broadphase::Tree) {
        tree_.MoveProxy(found_[id].collider->treeId_, Box(k.center, k.radius), b2Vec2(0.0f, 0.0f));
        return false;
    }
    return !grid_.Keeps(k.center, k.radius, proxies_[id].cells);
}

void PhysicsWorld::MoveInGrid(std::uint32_t id) {
    const Circle& k = circles_[id];
    grid_.Move(id, k.center, k.radius, proxies_[id].cells);
}

[[gnu::always_inline]] inline void PhysicsWorld::PrefetchMove(std::uint32_t id, bool chunks) const {
    // Where it was and where it goes: the cells Move erases it from and adds it to.
    const SpatialGrid::CellRange& from = proxies_[id].cells;
    const Circle& k = circles_[id];
    const SpatialGrid::CellRange to = grid_.RangeOf(k.center, k.radius);
    if (chunks) {
        grid_.PrefetchChunks(from);
        grid_.PrefetchChunks(to);
    } else {
        grid_.PrefetchHeads(from);
        grid_.PrefetchHeads(to);
    }
}

void PhysicsWorld::MoveLeaving() {
    // The moves in the order they were found, which is the order a cell's ids keep; each waits on
    // its cells' heads and chunks, scattered over the grid, so a long list asks for them ahead.
    constexpr std::size_t kAhead = 4;
    const std::size_t n = leaving_.size();
    const bool ahead = PrefetchesPay();
    for (std::size_t i = 0; i < n; ++i) {
        if (ahead) {
            if (i + 2 * kAhead < n) PrefetchMove(leaving_[i + 2 * kAhead], false);
            if (i + kAhead < n) PrefetchMove(leaving_[i + kAhead], true);
        }
        MoveInGrid(leaving_[i]);
    }
    leaving_.clear();
}

bool PhysicsWorld::OnReadAtParent(std::uint32_t slot) const {
    const std::uint32_t parent = store_->onReadParent(slot);
    return parent != TransformStore::kNoSlot && store_->isRoot(parent) &&
           store_->position(slot) == glm::vec3(0.0f);
}

inline bool PhysicsWorld::PlaceAtOrigin(std::uint32_t index, const glm::vec3& position,
                                        const glm::vec3& scale) {
    Proxy& p = proxies_[index];
    Circle& k = circles_[index];
    k.center = glm::vec2(position);
    k.radius = p.shapeRadius * std::max(std::abs(scale.x), std::abs(scale.y));
    constexpr float kMax = 3.4028235e38f;
    if (!(std::abs(k.center.x) <= kMax && std::abs(k.center.y) <= kMax &&
          std::abs(k.radius) <= kMax)) {
        k.center = glm::vec2(1e30f);
        k.radius = 0.0f;
    }
    return !grid_.Keeps(k.center, k.radius, p.cells);
}

void PhysicsWorld::SyncMoved() {
    if (!store_) return;
    const bool grid = broadphase_ == Broadphase::Grid;
    // First every moved circle measured, then the grid's moves of those that left their cells:
    // the measuring streams through the arrays, and the moves, found all at once, can ask for
    // their cells ahead. The grid sees the same moves in the same order as one at a time.
    // Index loop: measuring reads transforms only, but stay safe if a read marks more.
    for (std::size_t i = 0; i < store_->moved().size(); ++i) {
        const std::uint32_t slot = store_->moved()[i];
        if (slot >= slotProxy_.size()) continue;
        for (std::int32_t id = slotProxy_[slot]; id >= 0;) {
            const auto index = static_cast<std::uint32_t>(id);
            Proxy& p = proxies_[index];
            bool leaves;
            if (grid && p.atOrigin && store_->isRoot(slot)) {
                // Most moves: a root's circle, as Measure and SyncProxy take it, without the
                // calls.
                leaves = PlaceAtOrigin(index, store_->position(slot), store_->scale(slot));
            } else if (grid && p.atOrigin && OnReadAtParent(slot)) {
                // A part that follows a root on read at its origin (a creature's circle): the
                // numbers its world values give, from the arrays.
                const std::uint32_t parent = store_->onReadParent(slot);
                leaves = PlaceAtOrigin(index, store_->position(parent),
                                       store_->scale(parent) * store_->scale(slot));
            } else {
                Measure(index);
                leaves = Leaves(index);
            }
            if (leaves) leaving_.push_back(index);
            id = p.nextOnSlot;
        }
    }
    store_->ClearMoved();
    MoveLeaving();
}

int PhysicsWorld::Overlap(const Collider2D& collider, const ContactFilter2D& filter,
                          std::span<Collider2D*> results, std::span<Component*> owners) {
    // Whether the collider takes part, from the world's own record, as for the others it finds:
    // a Body's search each frame would otherwise visit its circle's object and scene for it.
    if (collider.proxyId_ < 0 || !circles_[static_cast<std::size_t>(collider.proxyId_)].live)
        return 0;
    SyncMoved();
    if (results.empty()) return 0;
    int count = 0;
    const int capacity = static_cast<int>(results.size());
    const bool withOwners = owners.size() >= results.size();
    ForEachOverlap(collider, filter.useTriggers, [&](const Found& other) {
        const auto at = static_cast<std::size_t>(count++);
        results[at] = other.collider;
        if (withOwners) owners[at] = other.owner;
        return count < capacity;
    });
    return count;
}

void PhysicsWorld::PrefetchOverlap(const Collider2D& collider, bool chunks) const {
    if (collider.proxyId_ < 0 || !PrefetchesPay()) return;
    // Its cells as of the last sync: nearly always the query's. The sync before the query
    // reads the same proxy.
    const SpatialGrid::CellRange& cells =
        proxies_[static_cast<std::size_t>(collider.proxyId_)].cells;
    if (chunks) {
        grid_.PrefetchChunks(cells);
    } else {
        grid_.PrefetchHeads(cells);
    }
}

void PhysicsWorld::RefreshListeners(Collider2D& c) {
    const auto& components = c.gameObject().components();
    if (components.size() == c.seenComponentCount_) return;
    c.seenComponentCount_ = components.size();
    c.listeners_.clear();
    c.listenerComponents_.clear();
    for (const auto& component : components) {
        if (auto* listener = dynamic_cast<TriggerListener*>(component.get())) {
            c.listeners_.push_back(listener);
            c.listenerComponents_.push_back(component.get());
        }
    }
}

void PhysicsWorld::CollectContacts() {
    current_.clear();
    if (listenersStale_) {
        // Components came: find who listens now. Between such changes the list holds.
        listening_.clear();
        for (Collider2D* c : colliders_) {
            // An owner named after the collider came (an Item names itself when it wakes).
            if (c->proxyId_ >= 0) found_[static_cast<std::size_t>(c->proxyId_)].owner = c->owner;
            RefreshListeners(*c);
            if (!c->listeners_.empty()) listening_.push_back(c);
        }
        listenersStale_ = false;
    }
    for (Collider2D* c : listening_) {
        if (!c->participates()) continue;
        ForEachOverlap(*c, true, [this, c](const Found& found) {
            Collider2D* other = found.collider;
            if (!c->isTrigger && !other->isTrigger) return true;  // solid pairs are not triggers
            Collider2D* a = c->serial_ < other->serial_ ? c : other;
            Collider2D* b = a == c ? other : c;
            current_.push_back(Contact{(std::uint64_t(a->serial_) << 32) | b->serial_, a, b});
            return true;
        });
    }
    auto byKey = [](const Contact& x, const Contact& y) { return x.key < y.key; };
    std::sort(current_.begin(), current_.end(), byKey);
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                   current_.end());
}

void PhysicsWorld::Deliver(Collider2D& self, Collider2D& other, int kind) {
    for (std::size_t i = 0; i < self.listeners_.size(); ++i) {
        Component* component = self.listenerComponents_[i];
        if (!component->isActiveAndEnabled()) continue;
        TriggerListener* listener = self.listeners_[i];
        switch (kind) {
            case kEnter:
                GuardedCall(*component, "OnTriggerEnter2D",
                            [&] { listener->OnTriggerEnter2D(other); });
                break;
            case kStay:
                GuardedCall(*component, "OnTriggerStay2D",
                            [&] { listener->OnTriggerStay2D(other); });
                break;
            default:
                GuardedCall(*component, "OnTriggerExit2D",
                            [&] { listener->OnTriggerExit2D(other); });
                break;
        }
    }
}

void PhysicsWorld::Step() {
    SyncMoved();
    CollectContacts();
    // Merge the two sorted lists: new pairs enter, kept pairs stay, missing pairs exit.
    std::size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        int kind;
        Contact k;
        if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
            k = previous_[i++];
            kind = kExit;
        } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
            k = current_[j++];
            kind = kEnter;
        } else {
            k = current_[j++];
            ++i;
            kind = kStay;
        }
        Deliver(*k.a, *k.b, kind);
        Deliver(*k.b, *k.a, kind);
    }
    previous_.swap(current_);
}

}  // namespace engine
