#pragma once

#include "engine/core/Component.h"

// What the analytics services hear of a match, read from the match's events after the frame's
// updates: the rules never call a service.
class MatchAnalytics final : public engine::Component {
public:
    void LateUpdate() override;
};
