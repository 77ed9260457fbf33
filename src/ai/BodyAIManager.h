#pragma once

#include "engine/core/Component.h"

// The computer Body's controller; its behaviours come with the computer rivals.
class BodyAIManager : public engine::Component {
public:
    // A disabled controller leaves its Body alone.
    void AIControl() {
        if (!enabled()) return;
    }
};
