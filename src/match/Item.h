#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "src/match/Agent.h"
#include "src/match/ItemSteering.h"

namespace engine {
class SpriteRenderer;
}
class Body;
class FlockManager;
class MapManager;

// One of the small creatures the Bodies compete for: stands free, flocks after its Body, or holds
// its place in the Body's ring.
//
// Its steering state (velocity, direction, the flags, the protection's clock, the links to its
// Body and flock) lives in its arena's ItemSteering, where a crowd's step sweeps it in one pass;
// the Agent's kinematic fields are hidden behind the accessors below. An Item outside any arena
// keeps the same state in an entry of its own.
class Item final : public Agent {
public:
    // Thousands in a crowd, made one after another: stepped in runs by the scene.
    static constexpr bool kSteppedInRuns = true;
    // The arena steps them in its match step, in runs as they were made.
    static constexpr bool kSteppedByOwner = true;

    bool hasFollowed() const { return Has(ItemSteering::kFollowed); }
    bool isHeadObject() const { return Has(ItemSteering::kHead); }
    bool isProtectState() const { return Has(ItemSteering::kProtected); }
    void SetHasFollowed(bool b) { Set(ItemSteering::kFollowed, b); }
    void SetHeadObject(bool b) { Set(ItemSteering::kHead, b); }
    void SetProtectState(bool b) { Set(ItemSteering::kProtected, b); }
    Body* followedBody() const;
    FlockManager* flockManager() const;

    // The Agent's state, read where it lives.
    glm::vec3 position() const { return transform().position(); }
    glm::vec3 velocity() const { return State().velocity; }
    glm::vec3 direction() const { return State().direction; }
    void SetVelocity(const glm::vec3& v) { State().velocity = v; }
    const ItemSteering::Tuning& tuning() const { return State().tuning; }
    float maxSpeed() const { return tuning().maxSpeed; }
    float maxForce() const { return tuning().maxForce; }
    float mass() const { return tuning().mass; }
    float separationRadius() const { return tuning().separationRadius; }

    engine::SpriteRenderer* spriteRenderer = nullptr;
    glm::vec3 offsetPos{0.0f};

    void SetFollowedObject(Body* body);
    void SetSkin(const std::string& name);
    void Flock();
    glm::vec3 Seek(const glm::vec3& target) const;
    glm::vec3 Flee(const glm::vec3& predator) const;
    glm::vec3 Cohesion() const;
    glm::vec3 Separation();
    glm::vec3 Alignment() const;
    void CircleFollow(const engine::Transform& target);
    void Stand() {}
    void SnakeFollow(Item*) {}

    float protectTimeLeft() const { return State().protectTime; }
    // Where this Item believes it is listed, for the checks of those caches.
    const Body* listedBody() const { return State().listedIn.get(); }
    std::size_t listedIndex() const { return State().listedAt; }
    const MapManager* arena() const { return arena_.get(); }
    std::size_t arenaIndex() const { return at_; }

    void Awake() override;
    void OnEnable() override { Set(ItemSteering::kLive, true); }
    void Start() override;
    void Update() override;
    void OnDisable() override { Set(ItemSteering::kLive, false); }
    // The arena lists it at `index` of its itemList, and takes its steering state.
    void ListIn(MapManager& arena, std::size_t index);
    // The arena goes first: the state comes back to the Item.
    void Unlist();

protected:
    void CalcSteeringForce() override { Flock(); }

private:
    // Only the Body changes where it is listed, and keeps the list beside it.
    friend class Body;
    void SetListing(Body* body, std::size_t at);
    void SetListedAt(std::size_t at);
    void ClearListing();

    bool Has(ItemSteering::Flag flag) const {
        return steering_ ? steering_->Has(at_, flag) : (own_.flags & flag) != 0;
    }
    void Set(ItemSteering::Flag flag, bool on);
    const ItemSteering::State& State() const {
        return steering_ ? steering_->state[at_] : own_.state;
    }
    ItemSteering::State& State() { return steering_ ? steering_->state[at_] : own_.state; }
    // The state's home when it has none in an arena: an entry of its own.
    ItemSteering& Steering();

    ItemSteering* steering_ = nullptr;
    std::size_t at_ = 0;
    ItemSteering::Entry own_;
    std::unique_ptr<ItemSteering> alone_;
    engine::Ref<MapManager> arena_;
};
