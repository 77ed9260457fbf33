#pragma once

#include "engine/platform/Vibration.h"

namespace web {

// The browser's Vibration API (navigator.vibrate), where the browser has it; where it has not,
// the game's switch shows as unavailable and nothing buzzes.
class WebVibration final : public engine::Vibration {
public:
    bool Available() const override;
    void Vibrate(int milliseconds) override;
};

}  // namespace web
