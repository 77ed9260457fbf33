#pragma once

#include "engine/core/Component.h"

class Body;
class Item;

// A free creature is drawn grey and a little faded; a follower in its Body's skin with a ring of
// its Body's tint under it (the sprite's backdrop), and a pop when it changes hands. Reads the
// Item, writes only drawing state.
class ItemLook final : public engine::Component {
public:
    void Start() override;
    void LateUpdate() override;

private:
    void Show(const Body* owner);

    Item* item_ = nullptr;
    const Body* shown_ = nullptr;  // compared only, never followed
};
