#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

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

// Position, rotation and scale of a game object, relative to its parent. World values are cached
// and rebuilt lazily after a change anywhere up the parent chain.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject& gameObject() const { return *owner_; }

    // Local values.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);

    // World values.
    // Inline: the match reads world positions in its tightest loops. A root's world values are
    // its local ones, so only a child pays for the matrix.
    glm::vec3 position() const {
        if (!parent_) return localPosition_;
        if (worldDirty_) UpdateWorld();
        return worldPosition_;
    }
    glm::quat rotation() const {
        if (!parent_) return localRotation_;
        if (worldDirty_) UpdateWorld();
        return worldRotation_;
    }
    glm::vec3 lossyScale() const {
        if (!parent_) return localScale_;
        if (worldDirty_) UpdateWorld();
        return lossyScale_;
    }
    const glm::mat4& localToWorldMatrix() const {
        if (matrixDirty_) UpdateMatrix();
        return world_;
    }
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    // Both at once: the listeners hear of one change.
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    // Angle about +z in degrees, in [0, 360), counter-clockwise.
    float eulerZ() const;
    float localEulerZ() const;
    void SetEulerZ(float degrees);
    void SetLocalEulerZ(float degrees);

    // Axes of the world rotation.
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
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
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

    // Hierarchy. worldPositionStays keeps the world values; otherwise the local values are kept.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t i) const { return children_.at(i); }
    Transform* Find(std::string_view childName) const;
    bool IsChildOf(const Transform& other) const;

    // The colliders and other watchers of this object; see TransformListener.
    void AddChangeListener(TransformListener* listener) { listeners_.push_back(listener); }
    void RemoveChangeListener(TransformListener* listener);
    bool changedSinceSync() const { return changed_; }
    void ClearChanged() { changed_ = false; }

private:
    void MarkChanged();
    void UpdateWorld() const;
    void UpdateMatrix() const;

    // What a moving root reads and writes comes first, together.
    GameObject* owner_;
    Transform* parent_ = nullptr;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    // A child's world position, rotation and scale, and anyone's world matrix, each rebuilt when
    // first read after a change. A transform whose caches are both stale has stale descendants.
    mutable bool worldDirty_ = true;
    mutable bool matrixDirty_ = true;
    bool changed_ = true;
    std::vector<TransformListener*> listeners_;
    std::vector<Transform*> children_;

    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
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
