#pragma once

#include "engine/core/Component.h"

// What the player hears and feels of a match: after the frame's updates it reads the match's
// events and sounds the player's captures, steals, hits and skills, every death and the end.
// Not part of the drawing: a headless match is heard (and recorded) as a drawn one is.
class MatchSounds final : public engine::Component {
public:
    void LateUpdate() override;
};
