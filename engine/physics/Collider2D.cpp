#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Collider2D::CompareTag(std::string_view tag) const {
    return gameObject().CompareTag(tag);
}

glm::vec2 Collider2D::OffsetCenter() const {
    return glm::vec2(transform().TransformPoint(glm::vec3(offset_, 0.0f)));
}

void Collider2D::Awake() {
    world_ = &gameObject().scene().physics();
    world_->Add(*this);
}

// The physics keeps whether each collider takes part beside its circle, so that a query skips the
// ones that do not without visiting them.
void Collider2D::OnEnable() {
    if (world_) world_->SetLive(*this, true);
}

void Collider2D::OnDisable() {
    if (world_) world_->SetLive(*this, false);
}

void Collider2D::OnDestroy() {
    if (world_) world_->Remove(*this);
    world_ = nullptr;
}

void Collider2D::Resized() {
    if (world_) world_->Reshape(*this);
    transform().store().MarkMoved(transform().slot());
}

}  // namespace engine
