#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactFilter2D.h"
#include "src/data/SharedTypes.h"
#include "src/match/FollowerList.h"
#include "src/match/JoystickData.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class TextMesh;
class CircleCollider2D;
class Collider2D;
class ParticleSystem;
class Image;
}  // namespace engine
enum class MatchEventKind : std::uint8_t;
class BodyAIManager;
class FlockManager;
class Item;
class SplitCircle;

// One competitor: moves, collects and keeps followers, fights by contact, heals and dies.
class Body final : public engine::Component {
public:
    static constexpr std::size_t kOverlapSlots = 10;
    // The arena steps the Bodies in its match step.
    static constexpr bool kSteppedByOwner = true;

    // Links the template sets.
    engine::Ref<engine::GameObject> healthBar;
    engine::Ref<engine::GameObject> healthInbar;
    engine::SpriteRenderer* denfendCircle = nullptr;
    engine::SpriteRenderer* cureCircle = nullptr;
    engine::CircleCollider2D* defendCircleCollider = nullptr;
    engine::CircleCollider2D* attackCircleCollider = nullptr;
    engine::ParticleSystem* particleSystem = nullptr;
    engine::SpriteRenderer* bodySprite = nullptr;
    engine::TextMesh* nameText = nullptr;
    engine::TextMesh* healthValueText = nullptr;
    SplitCircle* splitCircle = nullptr;
    FlockManager* flockManager = nullptr;

    std::array<engine::Collider2D*, kOverlapSlots> overlapResults{};
    // Each result's owner: an Item, or the Body whose defend circle it is.
    std::array<engine::Component*, kOverlapSlots> overlapOwners{};
    engine::ContactFilter2D contactFilter;
    bool isAI = false;
    bool isMyBody = false;
    BodyAIManager* AIManager = nullptr;
    glm::vec3 originalDefendCircleScale{1.0f};
    glm::vec3 originalSplitCircleScale{1.0f};
    float defendCircleRotateSpeed = 60.0f;
    // Items live as long as the match scene, longer than any Body: plain pointers are safe.
    // Read-only outside Body: AddItem and RemoveItem keep the follower caches with it.
    FollowerList ItemList;
    Item* tempItem = nullptr;
    Body* tempBody = nullptr;
    std::string skinName = "js7";
    std::string playerName = "player";
    bool isIdleState = false;
    SkillState skillState = SkillState::none;
    float bodyCurrentHealth = 80.0f;
    float bodyOriginalHealth = 80.0f;
    float healthPart = 1.0f;
    float originalRefreshRate = 8.0f;
    float refreshRate = 8.0f;
    float refreshRateFactor = 0.01f;
    float damage = 0.0f;
    float perDamageFactor = 1.0f;
    float addHealthIdleTime = 5.0f;
    float persistIldeTime = 0.0f;
    bool canAutoRefreshHealth = false;
    float denfedCircleScaleFactor = 0.02f;
    JoystickData joystickData;
    float clampX = 0.0f;
    float clampY = 0.0f;
    float currentSpeed = 0.0f;
    float maxSpeed = 5.0f;
    float circleRadius = 1.0f;
    float addSpeedFactor = 2.0f;
    float circleScaleFactor = 1.3f;
    float persistScaleTime = 3.0f;
    float persistAddSpeedTime = 5.0f;
    float persistGroupTime = 5.0f;
    float countTime = 0.0f;
    float renewScaleTime = 8.0f;
    float renewAddSpeedTime = 12.0f;
    float renewGroupTime = 10.0f;
    bool isStartCountTime = false;
    bool skillEnd = false;
    float currentSpeedScale = 1.0f;
    GroupStyle groupStyle = GroupStyle::common;
    float snakeItemSpeed = 5.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Core and movement.
    void SetSkin(const std::string& name);
    void SetName(const std::string& name);
    void SetMyBody();
    void SetAIBody();
    void TouchMove(const JoystickData& m_date);
    void TouchUp();
    void Move();
    void AiMove();
    float GetSpeed() const { return currentSpeedScale * maxSpeed; }
    void ClampPosition();
    void MoveControlKeyBoard();
    void UpdateNameText();

    // Health, combat and death.
    void ChangePerDamageAndCircle();
    // A loss is a hit, by the Body that touched when one did; a gain is healing.
    void ChangeHealth(float add, Body* by = nullptr);
    void SetDeath();
    void AutoRefreshHealth();
    void SetCureState(bool isCuring);
    void RotateDefendCircle();
    void PlayAttackParticle();
    void StopParticle();
    // Death has been handled; the object goes at the end of the frame.
    bool isDead() const { return isDead_; }

    // Each follower's transform slot, index for index with ItemList.
    const std::vector<std::uint32_t>& followerSlots() const { return ItemList.slots(); }

    // Followers and formations.
    bool FindFollower();
    void AddItem(Item* item);
    void RemoveItem(Item* item);
    void ChangeGroupStyle(GroupStyle m_groupStyle);
    void ChangeToCirclrStyle();
    void ChangeToSnakeLineStyle();
    void SnakeLineFollow();
    void ResetGroupStyle();
    void CircleFollow();

    // Skills.
    void ScaleCircle();
    void ThrowCircle();
    void SpeedBody();
    void SkillTimeManager();
    void ResetDenfendCirlcleScale();
    void ChangeSkillState(SkillState m_skillState) { skillState = m_skillState; }
    void ResetSpeed() { currentSpeedScale = 1.0f; }

private:
    void SetDefendCircleColor(const glm::vec4& color);
    void RunSkillTimer(float effectTime, float renewTime, engine::Image* image,
                       void (Body::*endEffect)());
    void Die();
    // The running skill (skillState) started or ended.
    void SkillEvent(MatchEventKind kind);

    bool isDead_ = false;
};
