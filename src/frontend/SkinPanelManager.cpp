#include "src/frontend/SkinPanelManager.h"

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/data/GameData.h"
#include "src/data/GameDataManager.h"
#include "src/frontend/DisplayItem.h"
#include "src/frontend/WelcomeUIManager.h"
#include "src/look/UiFlight.h"
#include "src/sound/GameSound.h"

namespace {
// The container's arrangement: five tiles a row.
constexpr int kColumns = 5;
constexpr float kCellWidth = 170.0f;
constexpr float kCellHeight = 184.0f;
}  // namespace

void SkinPanelManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SkinPanelManager::OnEnable() {
    if (disPlayItemList.empty()) {
        InitData();
    } else {
        CancelSelect();
        InitSelectSkin();
    }
    // The language may have changed since the shop was last shown.
    for (DisplayItem* tile : disPlayItemList)
        tile->Refresh();
}

void SkinPanelManager::InitData() {
    for (int i = 1; i <= skinCount; ++i) {
        engine::GameObject& tile =
            engine::Instantiate(displayItemTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
                                content ? &content->transform() : nullptr);
        const int column = (i - 1) % kColumns;
        const int row = (i - 1) / kColumns;
        engine::RectTransform::Of(tile).SetAnchoredPosition(
            {(static_cast<float>(column) - (kColumns - 1) / 2.0f) * kCellWidth,
             -static_cast<float>(row) * kCellHeight});
        DisplayItem* item = tile.GetComponent<DisplayItem>();
        if (!item) continue;
        item->Init("js" + std::to_string(i));
        disPlayItemList.push_back(item);
    }
    CancelSelect();
    InitSelectSkin();
}

void SkinPanelManager::CancelSelect() {
    for (DisplayItem* tile : disPlayItemList)
        tile->CancelSelectState();
}

void SkinPanelManager::InitSelectSkin() {
    const std::string skin = GameData::GetSkinName();
    int n = 0;
    const char* digits = skin.size() > 2 ? skin.data() + 2 : skin.data() + skin.size();
    auto [end, ec] = std::from_chars(digits, skin.data() + skin.size(), n);
    engine::Log::Line("index" + std::to_string(n));
    // A hand-edited profile can name a skin that has no tile: select the first one instead.
    if (ec != std::errc() || end != skin.data() + skin.size() || n < 1 ||
        n > static_cast<int>(disPlayItemList.size())) {
        engine::Log::Line("no tile for skin '" + skin + "': selecting js1");
        n = 1;
    }
    if (!disPlayItemList.empty())
        disPlayItemList[static_cast<std::size_t>(n - 1)]->SetSelectState();
}

void SkinPanelManager::CloseSkinPanel(engine::GameObject& t) {
    t.SetActive(false);
    if (WelcomeUIManager::instance) WelcomeUIManager::instance->InitNameAndHead();
}

void SkinPanelManager::BuySkin() {
    if (!GameData::IsCoinsEnough(skinCost)) {
        engine::Log::Line("coins lack");
        return;
    }
    if (!selectItem) return;  // the buy button only shows after a locked tile was touched
    // Unlocked in the record before paying, so the payment's save carries the skin as well: a
    // crash before the next save must not leave the coins spent and the skin still locked.
    if (GameDataManager::playerData)
        GameDataManager::playerData->SetLocked(selectItem->skinName, false);
    GameData::AddCoins(-skinCost);
    selectItem->UnlockSkin();
    GameSound::Play(Sfx::purchase);
    if (purchaseBurst) {
        // The tile's centre in the panel: the tiles hang from the content's top, 8 below the
        // panel's, and are 176 tall.
        const glm::vec2 tile =
            engine::RectTransform::Of(selectItem->gameObject()).anchoredPosition();
        purchaseBurst->Ring(tile + glm::vec2(0.0f, -8.0f - 88.0f), 95.0f);
        purchaseBurst->Play();
    }
}

void SkinPanelManager::SetBuyInfo(int cost) {
    if (cost != 0) {
        skinCost = cost;
        affordable_ = GameData::IsCoinsEnough(cost);
        if (costText) {
            costText->text = std::to_string(cost);
            // Dark red on the light panel: the price the balance does not reach.
            costText->color = affordable_ ? glm::vec4(0.1f, 0.1f, 0.15f, 1.0f)
                                          : glm::vec4(0.62f, 0.06f, 0.06f, 1.0f);
        }
        if (buyImage)
            buyImage->color = affordable_ ? glm::vec4(1.0f) : glm::vec4(0.6f, 0.6f, 0.6f, 1.0f);
        if (buyButton) buyButton->gameObject().SetActive(true);
    } else if (buyButton) {
        buyButton->gameObject().SetActive(false);
    }
}
