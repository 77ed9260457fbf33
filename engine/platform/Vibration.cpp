/*
 * Routes buzz requests through one unowned pointer, or to a static counting object while it is
 * null. An installed service must be uninstalled before it is destroyed, or Current returns a
 * dangling reference.
 */
#include "engine/platform/Vibration.h"

namespace engine {
namespace {

class StillVibration final : public Vibration {
public:
    bool Available() const override { return false; }
    void Vibrate(int /*milliseconds*/) override { ++count; }
    int count = 0;
};

StillVibration gFallback;
Vibration* gCurrent = nullptr;

}  // namespace

Vibration& Vibration::Current() {
    return gCurrent != nullptr ? *gCurrent : gFallback;
}

void Vibration::SetCurrent(Vibration* service) {
    gCurrent = service;
}

int Vibration::FallbackCount() {
    return gFallback.count;
}

void Vibration::Reset() {
    gFallback.count = 0;
}

}  // namespace engine
