/*
 * Passes overlap queries and prefetches to the world the collider is registered in; without one, a
 * query finds nothing and a prefetch does nothing.
 */
#include "engine/physics/Physics2D.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

int Physics2D::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               std::span<Collider2D*> results) {
    PhysicsWorld* world = collider.world();
    return world ? world->Overlap(collider, filter, results) : 0;
}

int Physics2D::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               std::span<Collider2D*> results, std::span<Component*> owners) {
    PhysicsWorld* world = collider.world();
    // If owners is shorter than results, no owner is written, but the colliders still are.
    return world ? world->Overlap(collider, filter, results, owners) : 0;
}

void Physics2D::PrefetchOverlapCells(const Collider2D& collider) {
    // The flag picks the stage: false fetches the cells' heads, true their chunks.
    if (const PhysicsWorld* world = collider.world()) world->PrefetchOverlap(collider, false);
}

void Physics2D::PrefetchOverlapChunks(const Collider2D& collider) {
    if (const PhysicsWorld* world = collider.world()) world->PrefetchOverlap(collider, true);
}

}  // namespace engine
