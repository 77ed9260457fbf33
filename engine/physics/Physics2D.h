#pragma once

#include <span>

#include "engine/physics/ContactFilter2D.h"

namespace engine {

class Collider2D;
class Component;

// Queries over the colliders of the collider's own scene.
class Physics2D {
public:
    // Colliders overlapping the given one, never itself, into the caller's buffer; returns how
    // many were written (at most results.size()). Allocates nothing.
    static int OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               std::span<Collider2D*> results);
    // The same, with each collider's owner (Collider2D::owner) at the same index of owners (as
    // long as results), read without visiting the collider. A null owner may be one set since
    // the collider came: the caller asks the collider then.
    static int OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               std::span<Collider2D*> results, std::span<Component*> owners);
    // For a caller that will query from this collider soon: asks for the first lines the query
    // reads, its cells' heads first, and later, once those are in, the cells' first chunks.
    static void PrefetchOverlapCells(const Collider2D& collider);
    static void PrefetchOverlapChunks(const Collider2D& collider);
};

}  // namespace engine
