/*
 * Runs one shop tile: its picture, price, lock and worn state, and what a press on it does.
 * isLocked is a copy of the player's record, taken by CheckLockState and cleared by UnlockSkin;
 * Refresh draws from that copy and from the skin worn. A press on a locked tile only marks it and
 * offers its price, while an unlocked one is worn at once.
 */
#include "src/frontend/DisplayItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/data/GameData.h"
#include "src/data/GameDataManager.h"
#include "src/data/SkinNames.h"
#include "src/data/Texts.h"
#include "src/frontend/SkinPanelManager.h"

namespace {
void Show(engine::Image* image, bool shown) {
    if (image) image->gameObject().SetActive(shown);
}
}  // namespace

void DisplayItem::Init(const std::string& name) {
    skinName = name;
    if (mainImage) mainImage->sprite = "Character/" + name;
    const auto price = GameData::skinCostList.find(name);
    // A skin without an entry in the price list keeps the text the tile already had.
    if (priceText && price != GameData::skinCostList.end())
        priceText->text = std::to_string(price->second);
    CheckLockState();
}

void DisplayItem::CheckLockState() {
    // Without player data the tile counts as locked, so a press cannot put the skin on.
    isLocked = GameDataManager::playerData ? GameDataManager::playerData->IsLocked(skinName) : true;
    Refresh();
}

bool DisplayItem::inUse() const {
    return !isLocked && GameData::GetSkinName() == skinName;
}

void DisplayItem::Refresh() {
    if (nameText) nameText->text = SkinNames::Get(skinName);
    Show(lockImage, isLocked);
    if (priceTag) priceTag->SetActive(isLocked);
    if (stateText) {
        stateText->gameObject().SetActive(!isLocked);
        const bool worn = inUse();
        stateText->text = Texts::Get(worn ? TextId::shopInUse : TextId::shopOwned);
        // In use reads as the tile's one green word; owned stays ink.
        stateText->color =
            worn ? glm::vec4(0.02f, 0.4f, 0.12f, 1.0f) : glm::vec4(0.1f, 0.1f, 0.15f, 1.0f);
    }
}

void DisplayItem::SetSelectState() {
    SkinPanelManager* shop = SkinPanelManager::instance;
    // The marks of all the shop's tiles go first, so that only this one ends up marked.
    if (shop) shop->CancelSelect();
    Show(selectImage, true);
    GameData::SetSkin(skinName);
    // The state of every tile follows the skin worn.
    if (shop) {
        // The tile worn until now has to be redrawn too, or it would go on reading as in use.
        for (DisplayItem* tile : shop->tiles())
            tile->Refresh();
    } else {
        Refresh();
    }
}

void DisplayItem::CancelSelectState() {
    Show(selectImage, false);
}

void DisplayItem::UnlockSkin() {
    // Cleared before SetSelectState, whose Refresh would otherwise draw the tile as still locked.
    isLocked = false;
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
            // A skin missing from the price list passes 0, which hides the buy button.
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
