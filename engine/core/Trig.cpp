#include "engine/core/Trig.h"

#include <cmath>

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586476925;
constexpr double kTwoOverPi = 0.636619772367581343076;
// pi/2 in two parts: k times the first is exact for the k a float argument gives.
constexpr double kHalfPiHigh = 1.57079632673412561417;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;

// Taylor series on [-pi/4, pi/4], far more terms than a float needs.
double SinKernel(double r) {
    const double r2 = r * r;
    double sum = 0.0;
    double term = r;
    for (int n = 1; n <= 10; ++n) {
        sum += term;
        term = -term * r2 / static_cast<double>((2 * n) * (2 * n + 1));
    }
    return sum;
}

double CosKernel(double r) {
    const double r2 = r * r;
    double sum = 0.0;
    double term = 1.0;
    for (int n = 1; n <= 10; ++n) {
        sum += term;
        term = -term * r2 / static_cast<double>((2 * n - 1) * (2 * n));
    }
    return sum;
}

// Quadrant and remainder of x over pi/2. fmod is exact, hence the same everywhere.
int Reduce(double x, double& r) {
    if (std::abs(x) > 1e6) x = std::fmod(x, kTwoPi);
    const double k = std::floor(x * kTwoOverPi + 0.5);
    r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
    const auto quadrant = static_cast<long long>(k) % 4;
    return static_cast<int>(quadrant < 0 ? quadrant + 4 : quadrant);
}

// atan on [0, 1], after halving the angle once so that the series converges fast.
double AtanUnit(double t) {
    const double u = t / (1.0 + std::sqrt(1.0 + t * t));  // tan of half the angle, <= 0.4143
    const double u2 = u * u;
    double sum = 0.0;
    double power = u;
    for (int n = 0; n < 24; ++n) {
        const double term = power / static_cast<double>(2 * n + 1);
        sum += (n % 2 == 0) ? term : -term;
        power *= u2;
    }
    return 2.0 * sum;
}

// The sine of r plus `quarters` quarter turns.
float SinOfQuarters(double r, int quarters) {
    switch (quarters % 4) {
        case 0:
            return static_cast<float>(SinKernel(r));
        case 1:
            return static_cast<float>(CosKernel(r));
        case 2:
            return static_cast<float>(-SinKernel(r));
        default:
            return static_cast<float>(-CosKernel(r));
    }
}

}  // namespace

float Sin(float radians) {
    if (!std::isfinite(radians)) return std::nanf("");
    double r;
    const int quadrant = Reduce(radians, r);
    return SinOfQuarters(r, quadrant);
}

// cos x = sin(x + a quarter turn).
float Cos(float radians) {
    if (!std::isfinite(radians)) return std::nanf("");
    double r;
    const int quadrant = Reduce(radians, r);
    return SinOfQuarters(r, quadrant + 1);
}

float Atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return std::nanf("");
    constexpr double kPiD = 3.14159265358979323846;
    const double ay = std::abs(static_cast<double>(y));
    const double ax = std::abs(static_cast<double>(x));
    double angle;
    if (ax == 0.0 && ay == 0.0) {
        angle = 0.0;
    } else if (std::isinf(ax) || std::isinf(ay)) {
        angle = std::isinf(ax) && std::isinf(ay) ? kPiD / 4 : (std::isinf(ay) ? kPiD / 2 : 0.0);
    } else if (ay <= ax) {
        angle = AtanUnit(ay / ax);
    } else {
        angle = kPiD / 2 - AtanUnit(ax / ay);
    }
    if (std::signbit(x)) angle = kPiD - angle;
    return static_cast<float>(std::signbit(y) ? -angle : angle);
}

}  // namespace engine
