#include "../GameFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/ai/BodyAIManager.h"
#include "src/data/GameoverPanelManager.h"
#include "src/data/RankBar.h"
#include "src/frontend/AndroidNativeManager.h"
#include "src/hud/UIManager.h"

namespace {

using gametest::PlayFixture;

class ResultsTest : public PlayFixture {
protected:
    // A match of `rivals` frozen computer Bodies; follower counts set by hand.
    MapManager& Match(int rivals) {
        Welcome();  // a loaded profile: rewards reach the save file
        GameData::SetCoins(0);
        MapManager& map = Play(60, rivals);
        for (Body* b : map.gameBodyList) {
            if (b->isAI) b->AIManager->SetEnabled(false);
        }
        StillPlayer();
        return map;
    }
    void Give(MapManager& map, Body& body, int n) {
        for (int i = 0; i < n; ++i) {
            Item* item = map.itemList[next_++];
            item->isHeadObject = true;
            Place(*item, {-45.0f + 0.1f * static_cast<float>(next_), 28.0f});
            body.AddItem(item);
        }
    }
    const RankBar& Row(int k) {
        return *UIManager::instance->gameoverPanel->barList[static_cast<std::size_t>(k)];
    }
    static bool RewardShown(const RankBar& bar) {
        return bar.rewardText->gameObject().activeSelf();
    }
    std::size_t next_ = 0;
};

TEST_F(ResultsTest, FirstPlaceAlivePaysTwice) {
    MapManager& map = Match(5);
    Give(map, *MapManager::myBody, 10);
    Give(map, *map.gameBodyList[1], 3);
    UIManager::instance->ShowGameoverPanel();
    EXPECT_EQ(Row(0).rankText->text, "第1名");
    EXPECT_EQ(Row(0).nameText->text, MapManager::myBody->playerName);
    EXPECT_EQ(Row(0).rewardText->text, "+100");
    EXPECT_EQ(Row(4).nameText->text, "你");
    EXPECT_EQ(Row(4).scoreText->text, "10");
    EXPECT_TRUE(RewardShown(Row(4)));
    EXPECT_EQ(GameData::GetCoins(), 200);
    EXPECT_NE(SaveFile().find(R"("coinsNumber":200)"), std::string::npos);
    EXPECT_EQ(Row(0).nameText->color, glm::vec4(1.0f, 0.921569f, 0.015686f, 1.0f));
}

// A match started straight into "Play" (no welcome screen before it) loads the profile first, so
// its reward reaches the preferences, the record and the save file, and the next welcome screen
// shows it instead of putting the file's older balance back.
TEST_F(ResultsTest, MatchWithoutTheWelcomeScreenCreditsTheSaveFileToo) {
    WriteSaveFile(R"({"playerName":"老玩家","selectSkinName":"js4","coinsNumber":500})");
    GameData::SetCoins(3);  // preferences behind the file, as after a damaged database
    Play(0, 0);
    StillPlayer();
    UIManager::instance->ShowGameoverPanel();
    const int credited = UIManager::instance->gameoverPanel->creditedCoins;
    ASSERT_GT(credited, 0);
    EXPECT_EQ(GameData::GetCoins(), 500 + credited);
    ASSERT_TRUE(GameDataManager::playerData);
    EXPECT_EQ(GameDataManager::playerData->coinsNumber, 500 + credited);
    const std::optional<PlayerData> saved = GameDataManager::GetPlayerData(SaveFile());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->coinsNumber, 500 + credited);
    EXPECT_EQ(MapManager::myBody->skinName, "js4") << "the file's skin, loaded before the Body";
    Welcome();
    EXPECT_EQ(GameData::GetCoins(), 500 + credited);
}

TEST_F(ResultsTest, SixthPlacePaysNothing) {
    MapManager& map = Match(6);
    for (int i = 1; i <= 5; ++i)
        Give(map, *map.gameBodyList[static_cast<std::size_t>(i)], 6 - i + 2);
    UIManager::instance->ShowGameoverPanel();
    EXPECT_EQ(Row(4).rankText->text, "第6名");
    EXPECT_FALSE(RewardShown(Row(4)));
    const char* labels[] = {"+100", "+60", "+30", "+10"};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Row(k).rewardText->text, labels[k]);
    EXPECT_EQ(GameData::GetCoins(), 0);
}

TEST_F(ResultsTest, DeadPlayerRanksAfterTheLivingWithoutReward) {
    MapManager& map = Match(15);
    MapManager::myBody->ChangeHealth(-1000.0f);  // ends the match, results filled
    EXPECT_EQ(Row(4).rankText->text, "第16名");
    EXPECT_EQ(Row(4).scoreText->text, "你被击败了！");
    for (int k = 0; k < 5; ++k)
        EXPECT_FALSE(RewardShown(Row(k))) << k;
    EXPECT_EQ(GameData::GetCoins(), 0);
    EXPECT_EQ(map.deathBodyInfo.size(), 16u);
}

TEST_F(ResultsTest, FeedbackQuestionAboutOnceInThreeUntilAnswered) {
    // Answered "no" as soon as asked; after that it is never asked again.
    platform.dialog().SetStandingAnswer(false);
    int asked = 0;
    for (std::uint64_t seed = 1; seed <= 30 && asked == 0; ++seed) {
        GameData::gameMode = GameMode::relaxing;
        Play(0, 0, seed);
        const int before = AndroidNativeManager::questionsAsked;
        UIManager::instance->ShowGameoverPanel();
        Frames(2);
        asked += AndroidNativeManager::questionsAsked - before;
    }
    ASSERT_EQ(asked, 1) << "asked within 30 match ends";
    EXPECT_EQ(GameData::HasRated(), 1);
    const int total = AndroidNativeManager::questionsAsked;
    for (std::uint64_t seed = 100; seed < 130; ++seed) {
        Play(0, 0, seed);
        UIManager::instance->ShowGameoverPanel();
    }
    EXPECT_EQ(AndroidNativeManager::questionsAsked, total);
}

// One match end in three asks, counted exactly over a seeded run: a rate of one in two or one in
// four, or a draw from another range, changes the count. The generator is seeded just before the
// end, so only the question's own draw decides. The dialog is left open, so it is never answered.
TEST_F(ResultsTest, FeedbackQuestionIsAskedAtExactlyItsSeededRate) {
    constexpr int kEnds = 300;
    auto askedOver = [&](std::uint64_t firstSeed) {
        int asked = 0;
        for (std::uint64_t seed = firstSeed; seed < firstSeed + kEnds; ++seed) {
            Play(0, 0, seed);
            engine::Random::InitState(seed);
            const int before = AndroidNativeManager::questionsAsked;
            UIManager::instance->ShowGameoverPanel();
            asked += AndroidNativeManager::questionsAsked - before;
        }
        return asked;
    };
    EXPECT_EQ(askedOver(1), 102);
    EXPECT_EQ(askedOver(1001), 104);
    EXPECT_EQ(GameData::HasRated(), 0);
    GameData::SetRateState(true);
    EXPECT_EQ(askedOver(1), 0) << "an answered question is never asked again";
}

TEST_F(ResultsTest, ConfirmOpensTheStorePage) {
    platform.dialog().SetStandingAnswer(true);
    for (std::uint64_t seed = 1; seed <= 40 && GameData::HasRated() == 0; ++seed) {
        Play(0, 0, seed);
        UIManager::instance->ShowGameoverPanel();
        Frames(2);
    }
    EXPECT_EQ(GameData::HasRated(), 1);
    EXPECT_TRUE(engine::Log::Contains("open url: " + GameData::appstoreURL_taptap));
}

}  // namespace

// A tap meant for a skill at the moment of death lands where the panel's buttons appear: they
// wait half a second, and a press made before then does not count when it is released later.
TEST_F(ResultsTest, ButtonsTakeInputOnlyAfterTheGraceTime) {
    Match(3);
    MapManager::myBody->ChangeHealth(-1000.0f);
    GameoverPanelManager& panel = *UIManager::instance->gameoverPanel;
    ASSERT_EQ(panel.buttons.size(), 2u);
    int clicks = 0;
    for (engine::Button* b : panel.buttons)
        b->onClick.AddListener([&clicks] { ++clicks; });
    auto tap = [](engine::Button& b) {
        const engine::PointerEventData data;
        b.OnPointerDown(data);
        b.OnPointerUp(data);
        b.OnPointerClick(data);
    };
    Frames(1);
    for (engine::Button* b : panel.buttons) {
        EXPECT_FALSE(b->interactable);
        tap(*b);
    }
    Frames(20);  // 0.35 s: a press begins, and is released once the buttons take input
    engine::Button& back = *panel.buttons[1];
    back.OnPointerDown({});
    Frames(12);  // 0.55 s
    EXPECT_TRUE(back.interactable);
    back.OnPointerUp({});
    back.OnPointerClick({});
    EXPECT_EQ(clicks, 0);
    tap(back);
    EXPECT_EQ(clicks, 1);
}
