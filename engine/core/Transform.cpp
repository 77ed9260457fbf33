#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;
}  // namespace

glm::quat AngleAxisZ(float degrees) {
    return glm::angleAxis(degrees * kDegToRad, glm::vec3(0, 0, 1));
}

float EulerZ(const glm::quat& q) {
    // Twist about z: the heading of the rotated x axis in the x-y plane.
    glm::vec3 x = q * glm::vec3(1, 0, 0);
    float deg = std::atan2(x.y, x.x) * kRadToDeg;
    if (deg < 0.0f) deg += 360.0f;
    if (deg >= 360.0f) deg -= 360.0f;
    return deg;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float len = glm::length(forward);
    if (len <= 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) <= 1e-6f) {
        // Up hint parallel to forward: any perpendicular will do.
        r = glm::cross(std::abs(f.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat UpToRotation(const glm::vec3& to) {
    // FromToRotation with from = +y, whose length is exactly 1: its dot product with the unit
    // target is the target's y and the cross product (z, 0, -x).
    const float lt = glm::length(to);
    if (lt <= 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 b = to / lt;
    if (b.y < -0.999999f) return FromToRotation(glm::vec3(0, 1, 0), to);
    return glm::normalize(glm::quat(1.0f + b.y, b.z, 0.0f, -b.x));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    float lf = glm::length(from);
    float lt = glm::length(to);
    if (lf <= 1e-6f || lt <= 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 a = from / lf;
    glm::vec3 b = to / lt;
    float d = glm::dot(a, b);
    if (d < -0.999999f) {
        // Opposite: half a turn about any axis perpendicular to from; prefer z for the arena plane.
        glm::vec3 axis = std::abs(a.z) < 0.99f
                             ? glm::normalize(glm::cross(glm::cross(a, glm::vec3(0, 0, 1)), a))
                             : glm::cross(glm::vec3(1, 0, 0), a);
        return glm::angleAxis(3.14159265358979f, glm::normalize(axis));
    }
    glm::vec3 c = glm::cross(a, b);
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

Transform::~Transform() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (Transform* child : children_) {
        child->parent_ = nullptr;
        child->store_->SetRoot(child->id_.slot, true);
    }
    store_->Release(id_);
}

void Transform::RemoveChangeListener(TransformListener* listener) {
    std::erase(listeners_, listener);
}

void Transform::MarkChanged() {
    worldDirty_ = true;
    matrixDirty_ = true;
    store_->MarkMoved(id_.slot);
    for (TransformListener* listener : listeners_)
        listener->OnTransformChanged();
    // A child whose caches are both stale has been told, and so have its descendants.
    for (Transform* child : children_) {
        if (!child->worldDirty_ || !child->matrixDirty_) child->MarkChanged();
    }
}

void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    if (localPosition() == glm::vec3(0.0f)) {
        // At the parent's origin: the parent's position, without its matrix.
        worldPosition_ = parent_->position();
    } else {
        // The matrix product's last column, summed in the same order.
        const glm::mat4& m = parent_->localToWorldMatrix();
        worldPosition_ = glm::vec3(
            ((m[0] * localPosition().x + m[1] * localPosition().y) + m[2] * localPosition().z) +
            m[3]);
    }
    worldRotation_ = parent_->rotation() * localRotation();
    lossyScale_ = parent_->lossyScale() * localScale();
    worldDirty_ = false;
}

void Transform::UpdateMatrix() const {
    if (!matrixDirty_) return;
    // Translation, rotation and scale written straight into one matrix: the numbers that the
    // product of the three gives, without two matrix products.
    glm::mat4 local = glm::mat4_cast(localRotation());
    local[0] *= localScale().x;
    local[1] *= localScale().y;
    local[2] *= localScale().z;
    local[3] = glm::vec4(localPosition(), 1.0f);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    matrixDirty_ = false;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPositionRef() = p;
    MarkChanged();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    localRotationRef() = glm::normalize(q);
    MarkChanged();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScaleRef() = s;
    MarkChanged();
}

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    if (parent_) {
        localPositionRef() = parent_->InverseTransformPoint(p);
        localRotationRef() = glm::normalize(glm::inverse(parent_->rotation()) * q);
    } else {
        localPositionRef() = p;
        localRotationRef() = glm::normalize(q);
    }
    MarkChanged();
}

float Transform::eulerZ() const {
    return EulerZ(rotation());
}
float Transform::localEulerZ() const {
    return EulerZ(localRotation());
}
void Transform::SetEulerZ(float degrees) {
    SetRotation(AngleAxisZ(degrees));
}
void Transform::SetLocalEulerZ(float degrees) {
    SetLocalRotation(AngleAxisZ(degrees));
}

void Transform::SetUp(const glm::vec3& direction) {
    SetRotation(UpToRotation(direction));
}

void Transform::SetRight(const glm::vec3& direction) {
    SetRotation(FromToRotation(glm::vec3(1, 0, 0), direction));
}

void Transform::SetForward(const glm::vec3& direction, const glm::vec3& upHint) {
    SetRotation(LookRotation(direction, upHint));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& upHint) {
    SetForward(target - position(), upHint);
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(float degreesAboutZ, Space space) {
    glm::quat turn = AngleAxisZ(degreesAboutZ);
    if (space == Space::Self) {
        SetLocalRotation(localRotation() * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // A root is a plain translation, rotation and scale: undo them in turn instead of inverting
    // the matrix. A child's matrix may shear, and a flat scale has no inverse: the matrix then.
    if (!parent_ && localScale().x != 0.0f && localScale().y != 0.0f && localScale().z != 0.0f)
        return (glm::inverse(localRotation()) * (world - localPosition())) / localScale();
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    store_->SetRoot(id_.slot, parent_ == nullptr);
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        localScaleRef() = worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-12f)) *
                          glm::sign(parentScale);
        localRotationRef() =
            parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * worldRot) : worldRot;
        localPositionRef() = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
    }
    MarkChanged();
    owner_->OnParentChanged();
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : children_) {
        if (child->gameObject().name == childName) return child;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

}  // namespace engine
