/*
 * Gives each Item one way to reach its steering state, wherever that lives: in own_ while
 * steering_ is null, otherwise in the ItemSteering entry at at_. ListIn carries the state into the
 * arena and Unlist brings it back. A step outside an arena first moves it into a private
 * ItemSteering.
 */
#include "src/match/Item.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "src/match/Body.h"
#include "src/match/FlockManager.h"
#include "src/match/MapManager.h"

void Item::Awake() {
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (auto* collider = GetComponent<engine::Collider2D>()) collider->owner = this;
}

void Item::Start() {
    Set(ItemSteering::kStarted, true);
    State().direction = transform().up();
}

void Item::ListIn(MapManager& arena, std::size_t index) {
    // Copied out before steering_ and at_ change: they may still lead into alone_, which is freed
    // below. Flags set earlier, such as kLive from OnEnable, come along too.
    const ItemSteering::Entry entry = steering_ ? steering_->Get(at_) : own_;
    steering_ = &arena.itemSteering();
    at_ = steering_->Add(*this, entry);
    alone_.reset();
    assert(at_ == index && "the arena's Items stand index for index with their steering");
    (void)index;
    arena_ = &arena;
}

void Item::Unlist() {
    // Without this, a second call would have no entry to read; own_ is already current then.
    if (!steering_) return;
    own_ = steering_->Get(at_);
    steering_ = nullptr;
    at_ = 0;
    alone_.reset();
}

// From here on own_ is out of date until Unlist copies the entry back.
ItemSteering& Item::Steering() {
    if (!steering_) {
        alone_ = std::make_unique<ItemSteering>();
        steering_ = alone_.get();
        at_ = steering_->Add(*this, own_);
    }
    return *steering_;
}

void Item::Set(ItemSteering::Flag flag, bool on) {
    if (steering_) {
        steering_->Set(at_, flag, on);
    } else {
        own_.flags = static_cast<std::uint8_t>(on ? (own_.flags | flag) : (own_.flags & ~flag));
    }
}

Body* Item::followedBody() const {
    return State().followed.get();
}

FlockManager* Item::flockManager() const {
    return State().flock.get();
}

void Item::SetListing(Body* body, std::size_t at) {
    ItemSteering::State& s = State();
    s.listedIn = body;
    s.listedAt = static_cast<std::uint32_t>(at);
}

void Item::SetListedAt(std::size_t at) {
    State().listedAt = static_cast<std::uint32_t>(at);
}

// listedAt keeps its old value: the separation sweep uses it only while listedIn and followed are
// the same link.
void Item::ClearListing() {
    State().listedIn.reset();
}

void Item::Update() {
    Steering().Step(at_, engine::Time::deltaTime);
}

void Item::SetFollowedObject(Body* body) {
    ItemSteering::State& s = State();
    if (body) {
        s.followed = body;
        s.flock = body->flockManager;
    } else {
        // The flock link stays; with kLinked off, an Item that doesn't flock only counts down its
        // protection.
        s.followed.reset();
    }
    Set(ItemSteering::kLinked, body != nullptr);
}

void Item::SetSkin(const std::string& name) {
    if (spriteRenderer) spriteRenderer->sprite = "Character/" + name;
}

// The change of velocity wanted: at the origin with maxSpeed 2 and velocity (1, 0, 0), a target at
// (3, 4, 0) gives (1.2, 1.6, 0) - (1, 0, 0) = (0.2, 1.6, 0).
glm::vec3 Item::Seek(const glm::vec3& target) const {
    return Normalise(target - position()) * maxSpeed() - velocity();
}

glm::vec3 Item::Flee(const glm::vec3& predator) const {
    return Normalise(position() - predator) * maxSpeed() - velocity();
}

void Item::Flock() {
    FlockManager* flock = flockManager();
    if (!flock) return;  // only flocking Items step, and they always have a live Body
    // Cohesion() with the flock centre in hand.
    steeringForce += Seek(flock->averagePos) * flock->weightCohesion;
    steeringForce += Separation() * flock->weightSeparation;
}

// Call only with a live flock: unlike Flock, this and Alignment read through the link untested.
glm::vec3 Item::Cohesion() const {
    return Seek(flockManager()->averagePos);
}

glm::vec3 Item::Separation() {
    ItemSteering& s = Steering();
    return s.Separation(at_, position(), transform().store());
}

glm::vec3 Item::Alignment() const {
    return flockManager()->averageDir * maxSpeed() - velocity();
}

void Item::CircleFollow(const engine::Transform& target) {
    transform().SetPosition(target.position() + offsetPos);
}
