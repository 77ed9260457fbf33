/*
 * Watches who owns the Item and redraws it only when that changes. LateUpdate compares the owner
 * with shown_, plays the effects for a change of hands, then lets Show record the new owner and
 * set the sprite.
 */
#include "src/look/ItemLook.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "src/look/BodyLook.h"
#include "src/look/MatchEffects.h"
#include "src/match/Body.h"
#include "src/match/Item.h"

namespace {
const glm::vec4 kFree{1.0f, 1.0f, 1.0f, 0.9f};
}

void ItemLook::Start() {
    item_ = GetComponent<Item>();
    // Starts out as free, so an Item that already has an owner pops at its first LateUpdate.
    Show(nullptr);
}

void ItemLook::LateUpdate() {
    if (!item_) return;
    const Body* owner = item_->followedBody();
    if (owner == shown_) return;
    MatchEffects* effects = MatchEffects::instance;
    if (owner && effects) {
        const BodyLook* look = owner->GetComponent<BodyLook>();
        effects->Pop(transform().position(), look ? look->tint : glm::vec4(1.0f));
    }
    // The player sees what it took from a rival's swarm (MatchSounds makes it heard).
    if (owner && owner->isMyBody && shown_ != nullptr && effects)
        effects->Steal(transform().position());
    // Comes last because Show overwrites shown_, which the steal test above needs to tell a
    // rival's follower from a free creature.
    Show(owner);
}

void ItemLook::Show(const Body* owner) {
    shown_ = owner;
    engine::SpriteRenderer* sprite = item_ ? item_->spriteRenderer : nullptr;
    if (!sprite) return;
    const BodyLook* look = owner ? owner->GetComponent<BodyLook>() : nullptr;
    sprite->greyscale = owner == nullptr;
    sprite->color = owner ? glm::vec4(1.0f) : kFree;
    sprite->backdropColor = look ? glm::vec4(glm::vec3(look->tint), 0.9f) : glm::vec4(0.0f);
}
