#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
class DisplayItem;
class UiFlight;

// The skin shop panel: one tile per skin, bought with coins and selected.
class SkinPanelManager : public engine::Component {
public:
    static inline SkinPanelManager* instance = nullptr;

    engine::Prefab displayItemTemplate;
    engine::GameObject* content = nullptr;
    engine::Button* buyButton = nullptr;
    engine::Text* costText = nullptr;
    engine::Image* buyImage = nullptr;
    // Sparks round a tile when its skin is bought.
    UiFlight* purchaseBurst = nullptr;
    int skinCount = 10;

    void Awake() override { instance = this; }
    void OnDestroy() override;
    // Each time the panel is shown.
    void OnEnable() override;

    void InitData();
    void CancelSelect();
    void InitSelectSkin();
    void CloseSkinPanel(engine::GameObject& t);
    void BuySkin();
    void SetSelectItem(DisplayItem* tile) { selectItem = tile; }
    void SetBuyInfo(int cost);

    const std::vector<DisplayItem*>& tiles() const { return disPlayItemList; }
    int rememberedCost() const { return skinCost; }
    // The buy button shown can be paid for with the balance; it looks greyed when not, and a
    // press on it still only says so in the log.
    bool buyAffordable() const { return affordable_; }

private:
    float startX = 0.0f;
    float startY = 0.0f;
    float offset = 1.0f;
    std::vector<DisplayItem*> disPlayItemList;
    DisplayItem* selectItem = nullptr;
    int skinCost = 100;
    bool affordable_ = true;
};
