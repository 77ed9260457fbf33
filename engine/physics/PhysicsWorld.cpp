#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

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

// Box2D's tree calls back with proxy ids.
template <class Sink>
struct PhysicsWorld::TreeWalk {
    const b2DynamicTree* tree;
    Sink* sink;
    bool QueryCallback(int32 proxyId) {
        return (*sink)(static_cast<Collider2D*>(tree->GetUserData(proxyId)));
    }
};

template <class Sink>
void PhysicsWorld::ForEachOverlap(const Collider2D& self, bool useTriggers, Sink&& sink) {
    auto test = [&](Collider2D* other) {
        if (other == &self || !other->participates()) return true;
        if (!useTriggers && other->isTrigger) return true;
        const glm::vec2 d = self.center_ - other->center_;
        const float r = self.radius_ + other->radius_;
        if (!(d.x * d.x + d.y * d.y <= r * r)) return true;  // NaN-safe
        return sink(other);
    };
    if (broadphase_ == Broadphase::Tree) {
        TreeWalk<decltype(test)> walk{&tree_, &test};
        tree_.Query(&walk, BoundsOf(self));
    } else {
        grid_.Query(
            self.center_, self.radius_,
            [](Collider2D* c) -> std::uint32_t& { return c->queryMark_; }, test);
    }
}

b2AABB PhysicsWorld::BoundsOf(const Collider2D& c) {
    return Box(c.center_, c.radius_);
}

void PhysicsWorld::Measure(Collider2D& c) {
    c.center_ = c.worldCenter();
    c.radius_ = c.worldRadius();
    // A broken transform parks the collider far outside any arena rather than in the broadphase.
    if (!std::isfinite(c.center_.x) || !std::isfinite(c.center_.y) || !std::isfinite(c.radius_)) {
        c.center_ = glm::vec2(1e30f);
        c.radius_ = 0.0f;
    }
}

PhysicsWorld::PhysicsWorld(Broadphase broadphase) : broadphase_(broadphase) {
    colliders_.reserve(64);
    moved_.reserve(64);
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
    Measure(c);
    if (broadphase_ == Broadphase::Tree) {
        c.proxyId_ = tree_.CreateProxy(BoundsOf(c), &c);
    } else {
        grid_.Insert(&c, c.center_, c.radius_, c.cells_);
        c.proxyId_ = 0;  // registered
    }
    c.queued_ = false;
    c.transform().ClearChanged();
    colliders_.push_back(&c);
}

void PhysicsWorld::Remove(Collider2D& c) {
    if (c.proxyId_ >= 0) {
        if (broadphase_ == Broadphase::Tree) {
            tree_.DestroyProxy(c.proxyId_);
        } else {
            grid_.Remove(&c, c.cells_);
        }
    }
    c.proxyId_ = -1;
    std::erase(colliders_, &c);
    std::erase(moved_, &c);
    // A destroyed collider hears no exit and is never touched again.
    std::erase_if(previous_, [&c](const Contact& k) { return k.a == &c || k.b == &c; });
}

void PhysicsWorld::MarkMoved(Collider2D& c) {
    if (c.queued_ || c.proxyId_ < 0) return;
    c.queued_ = true;
    moved_.push_back(&c);
}

void PhysicsWorld::Sync(Collider2D& c) {
    c.queued_ = false;
    c.transform().ClearChanged();
    if (c.proxyId_ < 0) return;
    Measure(c);
    if (broadphase_ == Broadphase::Tree) {
        tree_.MoveProxy(c.proxyId_, BoundsOf(c), b2Vec2(0.0f, 0.0f));
    } else {
        grid_.Move(&c, c.center_, c.radius_, c.cells_);
    }
}

void PhysicsWorld::SyncMoved() {
    // Index loop: syncing reads transforms only, but stay safe if a read queues more.
    for (std::size_t i = 0; i < moved_.size(); ++i)
        Sync(*moved_[i]);
    moved_.clear();
}

int PhysicsWorld::Overlap(const Collider2D& collider, const ContactFilter2D& filter,
                          std::span<Collider2D*> results) {
    SyncMoved();
    if (results.empty()) return 0;
    int count = 0;
    const int capacity = static_cast<int>(results.size());
    ForEachOverlap(collider, filter.useTriggers, [&](Collider2D* other) {
        results[static_cast<std::size_t>(count++)] = other;
        return count < capacity;
    });
    return count;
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
    for (Collider2D* c : colliders_) {
        RefreshListeners(*c);
        if (c->listeners_.empty() || !c->participates()) continue;
        ForEachOverlap(*c, true, [this, c](Collider2D* other) {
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
