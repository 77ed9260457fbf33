#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "src/match/Agent.h"

namespace engine {
class SpriteRenderer;
}
class Body;
class FlockManager;
class MapManager;

// One of the small creatures the Bodies compete for: stands free, flocks after its Body, or holds
// its place in the Body's ring.
class Item final : public Agent {
public:
    // Thousands in a crowd, made one after another: stepped in runs by the scene.
    static constexpr bool kSteppedInRuns = true;
    // The arena steps them in its match step, in runs as they were made.
    static constexpr bool kSteppedByOwner = true;

    // What a flocking step reads and writes comes first, after the Agent's state: the step of a
    // large crowd streams through these objects, and touches a line fewer so.
    bool hasFollowed = false;
    bool isHeadObject = false;
    bool isProtectState = false;

private:
    float protectTime = 1.0f;

public:
    float separationRadius = 2.0f;
    glm::vec3 separationForce{0.0f};
    engine::Ref<FlockManager> flockManager;
    engine::Ref<Body> followedBody;

private:
    // The Body whose ItemList holds this Item, and at which index; that Body keeps both.
    friend class Body;
    engine::Ref<Body> listedIn_;
    std::size_t listedAt_ = 0;

public:
    engine::SpriteRenderer* spriteRenderer = nullptr;
    glm::vec3 offsetPos{0.0f};

    void SetFollowedObject(Body* body);
    void SetSkin(const std::string& name);
    void SetProtectState(bool b) { isProtectState = b; }
    void Flock();
    glm::vec3 Cohesion() const;
    glm::vec3 Separation();
    glm::vec3 Alignment() const;
    void CircleFollow(const engine::Transform& target);
    void Stand() {}
    void SnakeFollow(Item*) {}

    float protectTimeLeft() const { return protectTime; }
    // Where this Item believes it is listed, for the checks of those caches.
    const Body* listedBody() const { return listedIn_.get(); }
    std::size_t listedIndex() const { return listedAt_; }
    const MapManager* arena() const { return arena_.get(); }
    std::size_t arenaIndex() const { return arenaAt_; }

    void Awake() override;
    void Update() override;
    // The arena lists it at `index` of its itemList.
    void ListIn(MapManager& arena, std::size_t index);

protected:
    void CalcSteeringForce() override { Flock(); }

private:
    void Control();
    void UpdateProtectState();

    engine::Ref<MapManager> arena_;
    std::size_t arenaAt_ = 0;
};
