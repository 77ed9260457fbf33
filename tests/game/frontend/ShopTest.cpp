#include "../GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/frontend/DisplayItem.h"
#include "src/frontend/SkinPanelManager.h"
#include "src/frontend/WelcomeUIManager.h"

namespace {

using gametest::PlayFixture;

class ShopTest : public PlayFixture {
protected:
    SkinPanelManager& OpenShop() {
        Welcome();
        WelcomeUIManager::instance->ShowSkinPanel();
        return *SkinPanelManager::instance;
    }
    static void Press(DisplayItem& tile) { tile.OnPointerDown(engine::PointerEventData{}); }
    static bool Shown(engine::Image* i) { return i->gameObject().activeSelf(); }
};

TEST_F(ShopTest, NewProfileWithTenCoinsCannotBuy) {
    SkinPanelManager& shop = OpenShop();
    ASSERT_EQ(shop.tiles().size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Shown(shop.tiles()[static_cast<std::size_t>(i)]->lockImage), i >= 5) << i;
    EXPECT_TRUE(Shown(shop.tiles()[0]->selectImage));
    Press(*shop.tiles()[5]);
    EXPECT_EQ(shop.costText->text, "300");
    EXPECT_TRUE(shop.buyButton->gameObject().activeSelf());
    const std::string before = SaveFile();
    shop.BuySkin();
    EXPECT_TRUE(engine::Log::Contains("coins lack"));
    EXPECT_EQ(GameData::GetCoins(), 10);
    EXPECT_TRUE(shop.tiles()[5]->isLocked);
    EXPECT_EQ(GameData::GetSkinName(), "js1");
    EXPECT_EQ(SaveFile(), before);
}

TEST_F(ShopTest, BuyingUnlocksSelectsAndSaves) {
    WriteSaveFile(R"({"coinsNumber":1000})");
    SkinPanelManager& shop = OpenShop();
    Press(*shop.tiles()[7]);
    EXPECT_EQ(GameData::GetSkinName(), "js1") << "a locked tile only marks";
    shop.buyButton->onClick.Invoke();
    EXPECT_EQ(GameData::GetCoins(), 200);
    EXPECT_FALSE(shop.tiles()[7]->isLocked);
    EXPECT_FALSE(Shown(shop.tiles()[7]->lockImage));
    EXPECT_EQ(GameData::GetSkinName(), "js8");
    EXPECT_FALSE(shop.buyButton->gameObject().activeSelf());
    const std::string saved = SaveFile();
    EXPECT_NE(saved.find(R"("js8":false)"), std::string::npos);
    EXPECT_NE(saved.find(R"("selectSkinName":"js8")"), std::string::npos);
    EXPECT_NE(saved.find(R"("coinsNumber":200)"), std::string::npos);
    shop.CloseSkinPanel(*WelcomeUIManager::instance->skinPanel);
    EXPECT_EQ(
        WelcomeUIManager::instance->headButton->gameObject().GetComponent<engine::Image>()->sprite,
        "Character/js8");
}

TEST_F(ShopTest, ReopeningKeepsTheRememberedPriceAndMarksTheSkin) {
    WriteSaveFile(R"({"coinsNumber":5000,"selectSkinName":"js2"})");
    SkinPanelManager& shop = OpenShop();
    Press(*shop.tiles()[9]);
    WelcomeUIManager::instance->CloseSkinPanel();
    EXPECT_EQ(GameData::GetSkinName(), "js2");
    WelcomeUIManager::instance->ShowSkinPanel();
    EXPECT_TRUE(Shown(shop.tiles()[1]->selectImage));
    EXPECT_FALSE(Shown(shop.tiles()[9]->selectImage));
    EXPECT_EQ(shop.rememberedCost(), 1200);
    shop.BuySkin();
    EXPECT_FALSE(shop.tiles()[9]->isLocked);
    EXPECT_EQ(GameData::GetCoins(), 3800);
}

TEST_F(ShopTest, UnlockedTileIsSelectedAtOnce) {
    SkinPanelManager& shop = OpenShop();
    Press(*shop.tiles()[3]);
    EXPECT_EQ(GameData::GetSkinName(), "js4");
    EXPECT_NE(SaveFile().find(R"("selectSkinName":"js4")"), std::string::npos);
    EXPECT_FALSE(shop.buyButton->gameObject().activeSelf());
}

}  // namespace
