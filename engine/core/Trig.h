#pragma once

namespace engine {

// Sine, cosine and arc tangent of our own, from additions, multiplications, divisions and square
// roots only: the C libraries of the desktop and the browser differ in the last bits of theirs,
// and a seeded match must come out the same on both. Computed in double, rounded once.
float Sin(float radians);
float Cos(float radians);
// Angle of (x, y) in (-pi, pi], as std::atan2 (atan2(0, 0) is 0).
float Atan2(float y, float x);

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

}  // namespace engine
