#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// A turn about z as its cosine and sine: the whole facing of a 2D object. Turning a vector is
// four multiplications and facing a direction needs no trigonometry; the quaternion is built only
// where something asks for one.
struct Rot {
    float c = 1.0f;
    float s = 0.0f;

    static Rot FromDegrees(float degrees);
    // The turn that carries +y onto the direction; none for a (near) zero direction.
    static Rot Up(const glm::vec3& direction) {
        const float length = glm::length(direction);
        if (length <= 1e-6f) return Rot{};
        return Rot{direction.y / length, -direction.x / length};
    }
    // The twist about z of any rotation: the heading of its rotated x axis.
    static Rot FromQuat(const glm::quat& q);

    // Angle in degrees, in [0, 360), counter-clockwise.
    float Degrees() const;
    glm::quat ToQuat() const;

    glm::vec3 Apply(const glm::vec3& v) const {
        return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
    }
    glm::vec3 ApplyInverse(const glm::vec3& v) const {
        return {c * v.x + s * v.y, c * v.y - s * v.x, v.z};
    }
    glm::vec3 up() const { return {-s, c, 0.0f}; }
    glm::vec3 right() const { return {c, s, 0.0f}; }
    Rot Inverse() const { return Rot{c, -s}; }
    // Back onto the unit circle after many turns have been added up.
    Rot Normalized() const;

    friend Rot operator*(const Rot& a, const Rot& b) {
        return Rot{a.c * b.c - a.s * b.s, a.s * b.c + a.c * b.s};
    }
    friend bool operator==(const Rot&, const Rot&) = default;
};

}  // namespace engine
