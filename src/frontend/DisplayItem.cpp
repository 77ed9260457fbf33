#include "src/frontend/DisplayItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/data/GameData.h"
#include "src/data/GameDataManager.h"
#include "src/frontend/SkinPanelManager.h"

namespace {
void Show(engine::Image* image, bool shown) {
    if (image) image->gameObject().SetActive(shown);
}
}  // namespace

void DisplayItem::Init(const std::string& name) {
    skinName = name;
    if (mainImage) mainImage->sprite = "Character/" + name;
    if (nameText) nameText->text = name;
    const auto price = GameData::skinCostList.find(name);
    if (priceText && price != GameData::skinCostList.end())
        priceText->text = std::to_string(price->second);
    CheckLockState();
}

void DisplayItem::CheckLockState() {
    isLocked = GameDataManager::playerData ? GameDataManager::playerData->IsLocked(skinName) : true;
    Show(lockImage, isLocked);
    if (priceTag) priceTag->SetActive(isLocked);
}

void DisplayItem::SetSelectState() {
    if (SkinPanelManager::instance) SkinPanelManager::instance->CancelSelect();
    Show(selectImage, true);
    GameData::SetSkin(skinName);
}

void DisplayItem::CancelSelectState() {
    Show(selectImage, false);
}

void DisplayItem::UnlockSkin() {
    isLocked = false;
    Show(lockImage, false);
    if (priceTag) priceTag->SetActive(false);
    if (GameDataManager::playerData) GameDataManager::playerData->SetLocked(skinName, false);
    SetSelectState();
    if (SkinPanelManager::instance) SkinPanelManager::instance->SetBuyInfo(0);
}

void DisplayItem::OnPointerDown(const engine::PointerEventData&) {
    SkinPanelManager* shop = SkinPanelManager::instance;
    if (isLocked) {
        if (shop) shop->CancelSelect();
        Show(selectImage, true);
        if (shop) {
            shop->SetSelectItem(this);
            auto price = GameData::skinCostList.find(skinName);
            shop->SetBuyInfo(price != GameData::skinCostList.end() ? price->second : 0);
        }
        return;
    }
    SetSelectState();
    if (shop) {
        shop->SetSelectItem(this);
        shop->SetBuyInfo(0);
    }
}
