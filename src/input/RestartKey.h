#pragma once

#include "engine/core/Component.h"

// R restarts the match: it asks the screen flow, as the results panel's button does.
class RestartKey final : public engine::Component {
public:
    void Update() override;
};
