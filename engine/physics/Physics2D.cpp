#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

int Physics2D::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               std::span<Collider2D*> results) {
    if (!collider.participates()) return 0;
    return collider.gameObject().scene().physics().Overlap(collider, filter, results);
}

int Physics2D::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               std::span<Collider2D*> results, std::span<Component*> owners) {
    if (!collider.participates()) return 0;
    return collider.gameObject().scene().physics().Overlap(collider, filter, results, owners);
}

}  // namespace engine
