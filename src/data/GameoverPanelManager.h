#pragma once

#include "engine/core/Component.h"

// The results panel on the HUD. Its rows and rewards come with the results screen; until then it
// only records that the match was handed to it.
class GameoverPanelManager : public engine::Component {
public:
    int fills = 0;
    void InitData() { ++fills; }
};
