#pragma once

#include "engine/core/Component.h"

// Lays the floor on its object over the arena's bounds once the arena has computed them.
class ArenaFloor final : public engine::Component {
public:
    void Start() override;
};
