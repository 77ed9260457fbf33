#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Trig.h"

namespace engine {

glm::quat AngleAxisZ(float degrees) {
    return Rot::FromDegrees(degrees).ToQuat();
}

float EulerZ(const glm::quat& q) {
    return Rot::FromQuat(q).Degrees();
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
        const glm::vec3 n = glm::normalize(axis);
        return glm::quat(0.0f, n.x, n.y, n.z);  // half a turn: cos(pi/2) = 0, sin(pi/2) = 1
    }
    glm::vec3 c = glm::cross(a, b);
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

void Transform::Unlink() {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_->Rewatch();
    parent_->RebuildMarks();
}

void Transform::RebuildMarks() {
    childMarks_.clear();
    visits_.clear();
    for (Transform* child : children_) {
        if (child->NeedsVisit()) {
            childMarks_.push_back({child->id_.slot, static_cast<std::uint32_t>(visits_.size())});
            visits_.push_back(child);
            continue;
        }
        childMarks_.push_back({child->id_.slot, ChildMark::kNoVisit});
        for (const ChildMark& mark : child->childMarks_) {
            if (mark.visit == ChildMark::kNoVisit) {
                childMarks_.push_back(mark);
            } else {
                childMarks_.push_back({mark.slot, static_cast<std::uint32_t>(visits_.size())});
                visits_.push_back(child->visits_[mark.visit]);
            }
        }
    }
    // A parent that marks this one unvisited lists these marks in its own.
    if (parent_ && !NeedsVisit()) parent_->RebuildMarks();
}

Transform::~Transform() {
    if (parent_) Unlink();
    for (Transform* child : children_) {
        child->parent_ = nullptr;
        child->store_->SetRoot(child->id_.slot, true);
        child->NoteFollow();
    }
    store_->Release(id_);
}

void Transform::RemoveChangeListener(TransformListener* listener) {
    std::erase(listeners_, listener);
    Rewatch();
    Remark();
}

void Transform::TellOthers() {
    for (TransformListener* listener : listeners_)
        listener->OnTransformChanged();
    // A child whose caches are both stale has been told, and so have its descendants. One that
    // follows on read has no caches: its slot is marked, and it is visited only when others hear
    // of it.
    for (const ChildMark mark : childMarks_) {
        if (mark.visit == ChildMark::kNoVisit) {
            store_->MarkMoved(mark.slot);
            continue;
        }
        Transform* child = visits_[mark.visit];
        if (child->follow_ != Follow::Cached) {
            store_->MarkMoved(mark.slot);
            child->TellOthers();
        } else if (!child->worldDirty_ || !child->matrixDirty()) {
            child->MarkChanged();
        }
    }
}

void Transform::NoteFollow() {
    store_->SetOnReadParent(id_.slot, parent_ && follow_ == Follow::OnRead
                                          ? parent_->id_.slot
                                          : TransformStore::kNoSlot);
}

void Transform::SetFollow(Follow follow) {
    if (follow == follow_) return;
    follow_ = follow;
    NoteFollow();
    Remark();
    MarkChanged();
}

bool Transform::planar() const {
    for (const Transform* t = this; t; t = t->follow_ == Follow::Offset ? nullptr : t->parent_) {
        if (t->spatial()) return false;
    }
    return true;
}

glm::quat Transform::rotation() const {
    if (!parent_ || follow_ == Follow::Offset) return localRotation();
    if (planar()) return rot().ToQuat();
    return parent_->rotation() * localRotation();
}

void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    if (follow_ == Follow::Offset) {
        worldPosition_ = parent_->position() + localPosition();
        worldRot_ = localRot();
        lossyScale_ = localScale();
        return;
    }
    if (localPosition() == glm::vec3(0.0f)) {
        // At the parent's origin: the parent's position, without its matrix.
        worldPosition_ = parent_->position();
    } else {
        // The matrix product's last column, summed in the same order.
        const glm::mat4& m = parent_->localToWorldMatrix();
        const glm::vec3& p = localPosition();
        worldPosition_ = glm::vec3(((m[0] * p.x + m[1] * p.y) + m[2] * p.z) + m[3]);
    }
    worldRot_ = parent_->rot() * localRot();
    lossyScale_ = parent_->lossyScale() * localScale();
    worldDirty_ = follow_ != Follow::Cached;
}

void Transform::UpdateMatrix() const {
    if (!matrixDirty()) return;
    // Translation, rotation and scale written straight into one matrix: the numbers that the
    // product of the three gives, without two matrix products.
    glm::mat4 local(1.0f);
    if (spatial()) {
        local = glm::mat4_cast(spatialLocal_);
    } else {
        const Rot& r = localRot();
        local[0] = glm::vec4(r.c, r.s, 0.0f, 0.0f);
        local[1] = glm::vec4(-r.s, r.c, 0.0f, 0.0f);
    }
    const glm::vec3& scale = localScale();
    local[0] *= scale.x;
    local[1] *= scale.y;
    local[2] *= scale.z;
    if (parent_ && follow_ == Follow::Offset) {
        local[3] = glm::vec4(parent_->position() + localPosition(), 1.0f);
        world_ = local;
        return;
    }
    local[3] = glm::vec4(localPosition(), 1.0f);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    SetMatrixDirty(parent_ && follow_ != Follow::Cached);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPositionRef() = p;
    MarkChanged();
}

void Transform::SetLocalRot(const Rot& r) {
    localRotRef() = r;
    SetSpatial(false);
    MarkChanged();
}

void Transform::SetLocalRotationNoMark(const glm::quat& q) {
    const glm::quat n = glm::normalize(q);
    // Within float noise of a turn about z alone: kept as the Rot it is.
    const bool spatial = std::abs(n.x) > 1e-6f || std::abs(n.y) > 1e-6f;
    SetSpatial(spatial);
    spatialLocal_ = spatial ? n : glm::quat(1, 0, 0, 0);
    localRotRef() = Rot::FromQuat(n);
}

void Transform::SetLocalRotation(const glm::quat& q) {
    SetLocalRotationNoMark(q);
    MarkChanged();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScaleRef() = s;
    MarkChanged();
}

void Transform::SetPosition(const glm::vec3& p) {
    if (parent_ && follow_ == Follow::Offset) {
        SetLocalPosition(p - parent_->position());
        return;
    }
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRot(const Rot& r) {
    if (follow_ == Follow::Offset) {
        SetLocalRot(r);
        return;
    }
    if (parent_ && !parent_->planar()) {
        SetRotation(r.ToQuat());
        return;
    }
    SetLocalRot(parent_ ? parent_->rot().Inverse() * r : r);
}

void Transform::SetRotation(const glm::quat& q) {
    const bool own = !parent_ || follow_ == Follow::Offset;
    SetLocalRotation(own ? q : glm::inverse(parent_->rotation()) * q);
}

void Transform::SetChildPositionAndRot(const glm::vec3& p, const Rot& r) {
    if (follow_ == Follow::Offset) {
        localPositionRef() = p - parent_->position();
        localRotRef() = r;
        SetSpatial(false);
        MarkChanged();
        return;
    }
    if (!parent_->planar()) {
        SetPositionAndRotation(p, r.ToQuat());
        return;
    }
    localPositionRef() = parent_->InverseTransformPoint(p);
    localRotRef() = parent_->rot().Inverse() * r;
    SetSpatial(false);
    MarkChanged();
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    if (parent_ && follow_ == Follow::Offset) {
        localPositionRef() = p - parent_->position();
        SetLocalRotationNoMark(q);
    } else if (parent_) {
        localPositionRef() = parent_->InverseTransformPoint(p);
        SetLocalRotationNoMark(glm::inverse(parent_->rotation()) * q);
    } else {
        localPositionRef() = p;
        SetLocalRotationNoMark(q);
    }
    MarkChanged();
}

void Transform::SetUp(const glm::vec3& direction) {
    if (std::abs(direction.z) <= 1e-6f * glm::length(direction) ||
        glm::length(direction) <= 1e-6f) {
        // In the plane, the usual case: straight to the Rot (none for no direction).
        SetRot(Rot::Up(direction));
        return;
    }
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
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(float degreesAboutZ, Space space) {
    const Rot turn = Rot::FromDegrees(degreesAboutZ);
    if (spatial()) {
        if (space == Space::Self) {
            SetLocalRotation(spatialLocal_ * turn.ToQuat());
        } else {
            SetRotation(turn.ToQuat() * rotation());
        }
        return;
    }
    // Turns about z commute: self and world space are the same turn. Back onto the unit circle,
    // as a spin of many frames would drift off it.
    SetLocalRot((localRot() * turn).Normalized());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // A root is a plain translation, rotation and scale: undo them in turn instead of inverting
    // the matrix. A child's matrix may shear, and a flat scale has no inverse: the matrix then.
    const glm::vec3& s = localScale();
    if (!parent_ && !spatial() && s.x != 0.0f && s.y != 0.0f && s.z != 0.0f)
        return localRot().ApplyInverse(world - localPosition()) / s;
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    const glm::vec3 worldPos = position();
    const bool wasPlanar = planar();
    const Rot worldRot = rot();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    if (parent_) Unlink();
    parent_ = parent;
    store_->SetRoot(id_.slot, parent_ == nullptr);
    NoteFollow();
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->SetWatched(true);
        parent_->RebuildMarks();
    }
    if (worldPositionStays && parent_ && follow_ == Follow::Offset) {
        // World facing and scale are its own: only the position is relative.
        localScaleRef() = worldScale;
        if (wasPlanar) {
            localRotRef() = worldRot;
            SetSpatial(false);
        } else {
            SetLocalRotationNoMark(worldRotation);
        }
        localPositionRef() = worldPos - parent_->position();
    } else if (worldPositionStays) {
        glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        localScaleRef() = worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-12f)) *
                          glm::sign(parentScale);
        if (wasPlanar && (!parent_ || parent_->planar())) {
            localRotRef() = parent_ ? parent_->rot().Inverse() * worldRot : worldRot;
            SetSpatial(false);
        } else {
            SetLocalRotationNoMark(parent_ ? glm::inverse(parent_->rotation()) * worldRotation
                                           : worldRotation);
        }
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
