#include "engine/core/Rot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Trig.h"

namespace engine {

Rot Rot::FromDegrees(float degrees) {
    const float radians = degrees * kDegToRad;
    return Rot{Cos(radians), Sin(radians)};
}

Rot Rot::FromQuat(const glm::quat& q) {
    const glm::vec3 x = q * glm::vec3(1, 0, 0);
    const float length = std::sqrt(x.x * x.x + x.y * x.y);
    if (!(length > 1e-6f)) return Rot{};  // x turned onto z: no heading, none taken
    return Rot{x.x / length, x.y / length};
}

float Rot::Degrees() const {
    float degrees = Atan2(s, c) * kRadToDeg;
    if (degrees < 0.0f) degrees += 360.0f;
    if (degrees >= 360.0f) degrees -= 360.0f;
    return degrees;
}

glm::quat Rot::ToQuat() const {
    // Half the angle from the cosine: cos(a/2) = sqrt((1 + c) / 2), sin(a/2) takes s's sign.
    const float w = std::sqrt(std::max(0.0f, (1.0f + c) * 0.5f));
    const float z = std::copysign(std::sqrt(std::max(0.0f, (1.0f - c) * 0.5f)), s);
    return glm::normalize(glm::quat(w, 0.0f, 0.0f, z));
}

Rot Rot::Normalized() const {
    const float length = std::sqrt(c * c + s * s);
    if (!(length > 1e-6f)) return Rot{};
    return Rot{c / length, s / length};
}

}  // namespace engine
