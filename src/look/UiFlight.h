#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class Image;
}

// A short flight of small images over a panel: coins from a results row to the balance, a burst
// round a bought skin, pieces of the player's head when it is out. The pieces are made with the
// panel and only move when played, so playing allocates nothing. Real time: a panel's feedback
// must not wait on the match's clock.
class UiFlight final : public engine::Component {
public:
    struct Piece {
        engine::Image* image = nullptr;
        glm::vec2 from{0.0f};
        glm::vec2 to{0.0f};
        float delay = 0.0f;
    };

    std::vector<Piece> pieces;
    float duration = 0.45f;  // seconds of one piece's flight
    float arc = 0.0f;        // canvas units a piece rises above the straight line at mid-flight
    bool fade = false;       // pieces fade out on the way (a burst), or stay whole (coins)

    // Sends every piece again from its start; the pieces hide when they land.
    void Play();
    bool playing() const { return playing_; }
    // Times Play was called (tests read it).
    int plays() const { return plays_; }

    void Update() override;

    // `count` pieces from `centre` out to a ring of `radius`, the first at `angle` radians.
    void Ring(glm::vec2 centre, float radius, float angle = 0.0f);

private:
    double elapsed_ = 0.0;
    bool playing_ = false;
    int plays_ = 0;
};
