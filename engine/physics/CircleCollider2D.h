#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    // Its own radius, before any scale.
    float radius() const { return radius_; }
    void SetRadius(float radius);

    // The radius times the larger of the object's world x and y scales.
    float worldRadius() const override;
    float shapeRadius() const override { return radius_; }

private:
    float radius_ = 0.5f;
};

}  // namespace engine
