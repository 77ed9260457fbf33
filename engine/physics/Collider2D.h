#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/SpatialGrid.h"

namespace engine {

class PhysicsWorld;
class TriggerListener;

// Base of the 2D colliders. Registers with its scene's physics while it exists; the physics finds
// the moved ones through the moved slots of the scene's transforms.
class Collider2D : public Component {
public:
    bool isTrigger = true;
    // The game's component this collider stands for, when it says so (an Item names itself):
    // whoever finds the collider in a query reaches it without searching the object. Set once,
    // as the object is built; a query hands it back beside the collider.
    Component* owner = nullptr;

    const glm::vec2& offset() const { return offset_; }
    void SetOffset(glm::vec2 offset) {
        offset_ = offset;
        Resized();
    }

    bool CompareTag(std::string_view tag) const;
    // Takes part in queries and contacts: enabled, on an active object, registered.
    bool participates() const { return proxyId_ >= 0 && isActiveAndEnabled(); }
    // The world it is registered in; none before it wakes and after it goes.
    PhysicsWorld* world() const { return world_; }

    // Without an offset the centre is the object's position: the same value, without a matrix.
    glm::vec2 worldCenter() const {
        if (offset_ == glm::vec2(0.0f)) return glm::vec2(transform().position());
        return OffsetCenter();
    }
    virtual float worldRadius() const = 0;
    // The same before any scale: worldRadius() is this times the larger world x or y scale.
    virtual float shapeRadius() const = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The shape changed without a move: re-synced all the same.
    void Resized();

private:
    friend class PhysicsWorld;
    glm::vec2 OffsetCenter() const;

    PhysicsWorld* world_ = nullptr;
    // Index of its world circle in the physics' flat list; -1 while unregistered.
    std::int32_t proxyId_ = -1;
    std::int32_t treeId_ = -1;  // with the tree broadphase
    glm::vec2 offset_{0.0f};
    std::uint32_t serial_ = 0;  // never reused within a world: pair keys stay unambiguous
    // Listener components of the object, refreshed when its component count changes.
    std::vector<TriggerListener*> listeners_;
    std::vector<Component*> listenerComponents_;
    std::size_t seenComponentCount_ = SIZE_MAX;
};

}  // namespace engine
