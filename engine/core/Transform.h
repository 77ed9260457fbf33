#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Rot.h"
#include "engine/core/TransformStore.h"

namespace engine {

class GameObject;

// Told of every change of a transform, after the new value is in, and of an ancestor's change
// whenever its own world values had been read since it was last told.
class TransformListener {
public:
    virtual void OnTransformChanged() = 0;

protected:
    ~TransformListener() = default;
};

enum class Space { Self, World };

// How a child's world values come from its parent's. Cached: kept, and rebuilt when first read
// after a change up the chain, which marks it. OnRead: the same numbers worked out at every read
// instead, so that a parent's move costs the child only a mark of its slot (a part that is read
// once a frame or less, and moves with a creature that moves every frame). Offset: worked out at
// every read too, the local position an offset from the parent's world position and the local
// facing and scale the world ones (a label that stays upright over a turning creature).
enum class Follow : std::uint8_t { Cached, OnRead, Offset };

// Position, rotation and scale of a game object, relative to its parent: a view onto its slot of
// the scene's TransformStore. A child's world values are cached here and rebuilt lazily after a
// change anywhere up the parent chain; a root's are its local ones, read from the store.
class Transform {
public:
    Transform(GameObject& owner, TransformStore& store)
        : owner_(&owner), store_(&store), id_(store.Acquire(*this)) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject& gameObject() const { return *owner_; }
    TransformStore& store() const { return *store_; }
    TransformId id() const { return id_; }
    std::uint32_t slot() const { return id_.slot; }

    // Local values.
    const glm::vec3& localPosition() const { return store_->position(id_.slot); }
    const Rot& localRot() const { return store_->rot(id_.slot); }
    glm::quat localRotation() const { return spatial() ? spatialLocal_ : localRot().ToQuat(); }
    const glm::vec3& localScale() const { return store_->scale(id_.slot); }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRot(const Rot& r);
    // A turn out of the plane is kept whole; one about z alone becomes a Rot.
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);

    // World values.
    // Inline: the match reads world positions in its tightest loops. A root's world values are
    // its local ones, so only a child pays for the matrix.
    glm::vec3 position() const {
        if (!parent_) return localPosition();
        if (worldDirty_) UpdateWorld();
        return worldPosition_;
    }
    // The world facing about z (for a transform turned out of the plane: its twist about z).
    Rot rot() const {
        if (!parent_) return localRot();
        if (worldDirty_) UpdateWorld();
        return worldRot_;
    }
    glm::quat rotation() const;
    glm::vec3 lossyScale() const {
        if (!parent_) return localScale();
        if (worldDirty_) UpdateWorld();
        return lossyScale_;
    }
    const glm::mat4& localToWorldMatrix() const {
        if (matrixDirty()) UpdateMatrix();
        return world_;
    }
    void SetPosition(const glm::vec3& p);
    void SetRot(const Rot& r);
    void SetRotation(const glm::quat& q);
    // Both at once: one change of two. Inline for a root: every flocking creature's step ends so.
    void SetPositionAndRot(const glm::vec3& p, const Rot& r) {
        if (parent_) {
            SetChildPositionAndRot(p, r);
            return;
        }
        localPositionRef() = p;
        localRotRef() = r;
        SetSpatial(false);
        MarkChanged();
    }
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    // Angle about +z in degrees, in [0, 360), counter-clockwise.
    float eulerZ() const { return rot().Degrees(); }
    float localEulerZ() const { return localRot().Degrees(); }
    void SetEulerZ(float degrees) { SetRot(Rot::FromDegrees(degrees)); }
    void SetLocalEulerZ(float degrees) { SetLocalRot(Rot::FromDegrees(degrees)); }

    // Axes of the world rotation.
    glm::vec3 up() const { return planar() ? rot().up() : rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return planar() ? rot().right() : rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 forward() const {
        return planar() ? glm::vec3(0, 0, 1) : rotation() * glm::vec3(0, 0, 1);
    }
    // Shortest turn that carries the axis onto the direction.
    void SetUp(const glm::vec3& direction);
    void SetRight(const glm::vec3& direction);
    // Forward along direction, up as close to the hint as it can be.
    void SetForward(const glm::vec3& direction, const glm::vec3& upHint = {0, 1, 0});
    void LookAt(const glm::vec3& target, const glm::vec3& upHint = {0, 1, 0});

    // Movement by rotation only: distances do not depend on scale.
    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(float degreesAboutZ, Space space = Space::Self);
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const {
        return planar() ? rot().Apply(local) : rotation() * local;
    }

    // Turned about z alone, and so is every ancestor: the Rot is the whole rotation.
    bool planar() const;

    Follow follow() const { return follow_; }
    // Keeps the local values: an Offset child's world values change with it.
    void SetFollow(Follow follow);

    // Hierarchy. worldPositionStays keeps the world values; otherwise the local values are kept.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t i) const { return children_.at(i); }
    Transform* Find(std::string_view childName) const;
    bool IsChildOf(const Transform& other) const;

    // Watchers of this object; see TransformListener. The broadphase needs none: it reads the
    // store's moved slots.
    void AddChangeListener(TransformListener* listener) {
        listeners_.push_back(listener);
        SetWatched(true);
        Remark();
    }
    // Asks ahead for what a move reads beyond this object, its descendants' marks, for a caller
    // that will move it soon. A prefetch, never a read (of nothing when it has none); inlined
    // always, or the optimiser drops a call that does nothing else.
    [[gnu::always_inline]] void PrefetchMove() const { __builtin_prefetch(childMarks_.data()); }

    void RemoveChangeListener(TransformListener* listener);

private:
    // Inline for the common case, a moved leaf nobody listens to.
    void MarkChanged() {
        worldDirty_ = true;
        SetMatrixDirty(true);
        store_->MarkMoved(id_.slot);
        if (watched()) TellOthers();
    }
    // After a change of either list below.
    void Rewatch() { SetWatched(!listeners_.empty() || !children_.empty()); }
    // After a change of follow_, the listeners or the descendants: the parent's marks again.
    void Remark() {
        if (parent_) parent_->RebuildMarks();
    }
    void RebuildMarks();
    // Out of the parent's lists.
    void Unlink();
    // The store's note of the parent this follows on read.
    void NoteFollow();
    // It keeps caches, or others hear of it: a parent's move visits it.
    bool NeedsVisit() const { return follow_ == Follow::Cached || !listeners_.empty(); }
    void TellOthers();
    void SetChildPositionAndRot(const glm::vec3& p, const Rot& r);
    void UpdateWorld() const;
    void UpdateMatrix() const;

    // Kept in the store beside the values, so that a plain root's move need not visit this
    // object (see TransformStore::plainRoot). Spatial: turned out of the plane, which a 2D match
    // never does. Watched: someone listens or it has children, and a move tells them.
    bool matrixDirty() const { return store_->Has(id_.slot, TransformStore::kMatrixStale); }
    void SetMatrixDirty(bool on) const { store_->Set(id_.slot, TransformStore::kMatrixStale, on); }
    bool spatial() const { return store_->Has(id_.slot, TransformStore::kSpatial); }
    void SetSpatial(bool on) { store_->Set(id_.slot, TransformStore::kSpatial, on); }
    bool watched() const { return store_->Has(id_.slot, TransformStore::kWatched); }
    void SetWatched(bool on) { store_->Set(id_.slot, TransformStore::kWatched, on); }

    glm::vec3& localPositionRef() { return store_->position(id_.slot); }
    Rot& localRotRef() { return store_->rot(id_.slot); }
    glm::vec3& localScaleRef() { return store_->scale(id_.slot); }
    void SetLocalRotationNoMark(const glm::quat& q);

    GameObject* owner_;
    TransformStore* store_;
    TransformId id_;
    Transform* parent_ = nullptr;
    // A child's world position, rotation and scale, and anyone's world matrix (whose flag is in
    // the store), each rebuilt when first read after a change. A transform whose caches are both
    // stale has stale descendants. A child that follows on read keeps both stale.
    mutable bool worldDirty_ = true;
    Follow follow_ = Follow::Cached;
    std::vector<TransformListener*> listeners_;
    std::vector<Transform*> children_;
    // What a move does to the descendants, depth first: a slot to mark, or a transform to visit
    // (by index into visits_). Those that follow on read unheard are marked without a visit,
    // and so are theirs, listed here in their place: a Body's move reads this list alone.
    struct ChildMark {
        static constexpr std::uint32_t kNoVisit = UINT32_MAX;
        std::uint32_t slot;
        std::uint32_t visit;
    };
    std::vector<ChildMark> childMarks_;
    std::vector<Transform*> visits_;

    glm::quat spatialLocal_{1, 0, 0, 0};

    mutable glm::vec3 worldPosition_{0.0f};
    mutable Rot worldRot_;
    mutable glm::vec3 lossyScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
};

// Rotation whose +z is forward and whose +y is as close to up as it can be.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
// Shortest rotation that carries from onto to (both non-zero).
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
// The same with from = +y, the axis a game object moves along.
glm::quat UpToRotation(const glm::vec3& to);
glm::quat AngleAxisZ(float degrees);
// Angle about +z of a rotation, in [0, 360).
float EulerZ(const glm::quat& q);

}  // namespace engine
