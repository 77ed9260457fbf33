/*
 * Plays the skin shop on the welcome screen: a test presses tiles and the buy button, then reads
 * the outcome from the tile widgets, the coin balance, the selected skin and the save file's text.
 * Tests that need a set balance write the save file before OpenShop. Tiles count from 0 and skin
 * ids from 1, so tile 7 is js8. Some tests close and reopen the panel while keeping the same
 * manager reference, to see what it carries over.
 */
#include "../GameFixture.h"

#include "engine/core/GameObject.h"
#include "engine/platform/SoundRecorder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/data/SkinNames.h"
#include "src/frontend/DisplayItem.h"
#include "src/frontend/SkinPanelManager.h"
#include "src/frontend/WelcomeUIManager.h"
#include "src/look/UiFlight.h"
#include "src/sound/GameSound.h"

namespace {

using gametest::PlayFixture;

class ShopTest : public PlayFixture {
protected:
    // WelcomeUIManager::instance is dereferenced unchecked, so Welcome has to run first.
    SkinPanelManager& OpenShop() {
        Welcome();
        WelcomeUIManager::instance->ShowSkinPanel();
        return *SkinPanelManager::instance;
    }
    // Calls the tile's handler directly with default event data, so neither a position nor a frame
    // is needed.
    static void Press(DisplayItem& tile) { tile.OnPointerDown(engine::PointerEventData{}); }
    static bool Shown(engine::Image* i) { return i->gameObject().activeSelf(); }
};

TEST_F(ShopTest, NewProfileWithTenCoinsCannotBuy) {
    SkinPanelManager& shop = OpenShop();
    ASSERT_EQ(shop.tiles().size(), 10u);
    // Tiles 0 to 4 start owned and 5 to 9 start locked.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Shown(shop.tiles()[static_cast<std::size_t>(i)]->lockImage), i >= 5) << i;
    EXPECT_TRUE(Shown(shop.tiles()[0]->selectImage));
    Press(*shop.tiles()[5]);
    EXPECT_EQ(shop.costText->text, "300");
    EXPECT_TRUE(shop.buyButton->gameObject().activeSelf());
    // Taken after the tile press, so the comparison below covers the purchase attempt alone.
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
    // Goes through the button's click event, so its wiring to the purchase is tested as well.
    shop.buyButton->onClick.Invoke();
    // Tile 7 costs 800, and 1000 - 800 leaves 200.
    EXPECT_EQ(GameData::GetCoins(), 200);
    EXPECT_FALSE(shop.tiles()[7]->isLocked);
    EXPECT_FALSE(Shown(shop.tiles()[7]->lockImage));
    EXPECT_EQ(GameData::GetSkinName(), "js8");
    EXPECT_FALSE(shop.buyButton->gameObject().activeSelf());
    const std::string saved = SaveFile();
    // The flag stored for a skin is its locked state, so false means owned. The searches match
    // exact text and depend on the file having no spaces around the colon.
    EXPECT_NE(saved.find(R"("js8":false)"), std::string::npos);
    EXPECT_NE(saved.find(R"("selectSkinName":"js8")"), std::string::npos);
    EXPECT_NE(saved.find(R"("coinsNumber":200)"), std::string::npos);
    // The welcome screen's head picture is checked after closing, with the new skin expected
    // there.
    shop.CloseSkinPanel(*WelcomeUIManager::instance->skinPanel);
    EXPECT_EQ(
        WelcomeUIManager::instance->headButton->gameObject().GetComponent<engine::Image>()->sprite,
        "Character/js8");
}

TEST_F(ShopTest, ReopeningKeepsTheRememberedPriceAndMarksTheSkin) {
    WriteSaveFile(R"({"coinsNumber":5000,"selectSkinName":"js2"})");
    SkinPanelManager& shop = OpenShop();
    // Marks a locked tile and leaves without buying: the mark must return to js2 on reopening,
    // while the price of 1200 stays remembered.
    Press(*shop.tiles()[9]);
    WelcomeUIManager::instance->CloseSkinPanel();
    EXPECT_EQ(GameData::GetSkinName(), "js2");
    WelcomeUIManager::instance->ShowSkinPanel();
    EXPECT_TRUE(Shown(shop.tiles()[1]->selectImage));
    EXPECT_FALSE(Shown(shop.tiles()[9]->selectImage));
    EXPECT_EQ(shop.rememberedCost(), 1200);
    // No tile is pressed after reopening, so the purchase rests on the remembered choice: tile 9
    // is unlocked and 5000 - 1200 leaves 3800.
    shop.BuySkin();
    EXPECT_FALSE(shop.tiles()[9]->isLocked);
    EXPECT_EQ(GameData::GetCoins(), 3800);
}

TEST_F(ShopTest, UnlockedTileIsSelectedAtOnce) {
    SkinPanelManager& shop = OpenShop();
    // Tile 3 is among the five owned from the start, so one press selects js4 and saves it with no
    // purchase.
    Press(*shop.tiles()[3]);
    EXPECT_EQ(GameData::GetSkinName(), "js4");
    EXPECT_NE(SaveFile().find(R"("selectSkinName":"js4")"), std::string::npos);
    EXPECT_FALSE(shop.buyButton->gameObject().activeSelf());
}

// Each tile says its own state: in use (the check mark too), owned, or locked with its price;
// the names are the skins' own in the language shown, never the file's id.
TEST_F(ShopTest, TilesShowInUseOwnedAndLockedApart) {
    WriteSaveFile(R"({"coinsNumber":1000})");
    SkinPanelManager& shop = OpenShop();
    // Reads the widgets at the time of the call, so it can be used again after a press. The price
    // tag is looked at first, and "?" means that neither label is shown.
    auto state = [&shop](std::size_t i) {
        const DisplayItem& t = *shop.tiles()[i];
        if (t.priceTag->activeSelf()) return "locked " + t.priceText->text;
        return t.stateText->gameObject().activeSelf() ? t.stateText->text : std::string("?");
    };
    EXPECT_EQ(state(0), Texts::Get(TextId::shopInUse));
    EXPECT_EQ(state(1), Texts::Get(TextId::shopOwned));
    EXPECT_EQ(state(5), "locked 300");
    EXPECT_EQ(shop.tiles()[0]->nameText->text, SkinNames::Get("js1", Language::zh));
    EXPECT_NE(shop.tiles()[0]->nameText->text, "js1");
    Press(*shop.tiles()[2]);
    EXPECT_EQ(state(2), Texts::Get(TextId::shopInUse));
    EXPECT_EQ(state(0), Texts::Get(TextId::shopOwned)) << "one skin is in use";
    EXPECT_TRUE(Shown(shop.tiles()[2]->selectImage));
    EXPECT_FALSE(Shown(shop.tiles()[0]->selectImage));

    Texts::SetLanguage(Language::en);
    // The names are read after the panel has been closed and opened again in the new language.
    shop.CloseSkinPanel(*WelcomeUIManager::instance->skinPanel);
    WelcomeUIManager::instance->ShowSkinPanel();
    EXPECT_EQ(shop.tiles()[0]->nameText->text, "Kitty");
    EXPECT_EQ(state(1), "Owned");
    // Puts the shared language state back, so later tests do not start in English.
    Texts::Reset();
}

// A buy button the balance cannot pay for looks so before it is pressed; one it can pay for
// does not. The press itself still changes nothing (NewProfileWithTenCoinsCannotBuy).
TEST_F(ShopTest, AnUnaffordableBuyButtonLooksUnavailable) {
    WriteSaveFile(R"({"coinsNumber":500})");
    SkinPanelManager& shop = OpenShop();
    struct Case {
        std::size_t tile;
        bool affordable;
    };
    // With 500 coins, 300 can be paid but 800 and 1200 cannot. The order runs from too dear to
    // payable and back, so the look has to change in both directions.
    for (Case c : {Case{7, false}, Case{5, true}, Case{6, true}, Case{9, false}}) {
        Press(*shop.tiles()[c.tile]);
        EXPECT_EQ(shop.buyAffordable(), c.affordable) << c.tile;
        // White is the tint that leaves the button's picture unchanged; a different colour counts
        // as unavailable.
        EXPECT_EQ(shop.buyImage->color == glm::vec4(1.0f), c.affordable) << c.tile;
        EXPECT_EQ(shop.costText->color.x > 0.5f, !c.affordable) << "the price in red" << c.tile;
        EXPECT_TRUE(shop.buyButton->gameObject().activeSelf());
    }
}

// A purchase sounds and bursts round its tile once it is paid, and only then.
TEST_F(ShopTest, APurchaseIsHeardAndSeen) {
    engine::SoundRecorder sound;
    // The service is given the address of a local recorder, so it must be cleared before this test
    // returns.
    engine::SoundService::SetCurrent(&sound);
    GameSound::Reset();
    WriteSaveFile(R"({"coinsNumber":400})");
    SkinPanelManager& shop = OpenShop();
    Press(*shop.tiles()[7]);  // 800: too dear
    shop.buyButton->onClick.Invoke();
    EXPECT_EQ(sound.Count(GameSound::Name(Sfx::purchase)), 0);
    EXPECT_EQ(shop.purchaseBurst->plays(), 0);
    Press(*shop.tiles()[5]);  // 300
    shop.buyButton->onClick.Invoke();
    EXPECT_EQ(sound.Count(GameSound::Name(Sfx::purchase)), 1);
    EXPECT_EQ(shop.purchaseBurst->plays(), 1);
    // Five frames in, the burst still runs; after 65 frames, a little over a second, it must have
    // ended.
    Frames(5);
    EXPECT_TRUE(shop.purchaseBurst->playing());
    Frames(60);
    EXPECT_FALSE(shop.purchaseBurst->playing()) << "a short cue";
    engine::SoundService::SetCurrent(nullptr);
}

}  // namespace
