#include "../GameFixture.h"

#include "src/look/UiFlight.h"

#include <cerrno>
#include <cstdio>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/hud/AndroidNativeManager.h"
#include "src/hud/GameoverPanelManager.h"
#include "src/hud/RankBar.h"
#include "src/hud/UIManager.h"
#include "src/match/BodyAIManager.h"

namespace {

using gametest::PlayFixture;

// Counts the writes of the save file itself (its rename into place) and fails every one after the
// first, as a process stopped after its first save would leave the file.
struct SaveFileWrites {
    static inline int count = 0;
    static int Rename(const char* from, const char* to) {
        const std::string_view target = to;
        constexpr std::string_view kName = "/PlayData.txt";
        if (target.size() >= kName.size() && target.substr(target.size() - kName.size()) == kName &&
            ++count > 1) {
            errno = EIO;
            return -1;
        }
        return std::rename(from, to);
    }
    static const engine::FileSyscalls& Calls() {
        static const engine::FileSyscalls calls = [] {
            engine::FileSyscalls c = engine::FileSyscalls::System();
            c.rename = &Rename;
            return c;
        }();
        return calls;
    }
};

// The preferences, with a count of the changes of the balance.
class CountingPrefs final : public engine::PrefsStore {
public:
    explicit CountingPrefs(engine::PrefsStore& inner) : inner_(inner) {}
    int GetInt(std::string_view key, int defaultValue) override {
        return inner_.GetInt(key, defaultValue);
    }
    void SetInt(std::string_view key, int value) override {
        if (key == GameData::keyCoinNunber) ++coinChanges;
        inner_.SetInt(key, value);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) override {
        return inner_.GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override {
        inner_.SetString(key, value);
    }
    bool HasKey(std::string_view key) override { return inner_.HasKey(key); }
    void DeleteKey(std::string_view key) override { inner_.DeleteKey(key); }

    int coinChanges = 0;

private:
    engine::PrefsStore& inner_;
};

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
            item->SetHeadObject(true);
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
    Give(map, *MapManager::myBody(), 10);
    Give(map, *map.gameBodyList[1], 3);
    UIManager::instance->ShowGameoverPanel();
    EXPECT_EQ(Row(0).rankText->text, "第1名");
    EXPECT_EQ(Row(0).nameText->text, MapManager::myBody()->playerName);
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
// The heading says how the match ended for the player and the coins line what the match credited
// and the balance it left, in both languages; a balance near its limit is credited less than the
// reward, and the line says what was credited.
TEST_F(ResultsTest, HeadingAndCoinsLineSayHowTheMatchEnded) {
    struct Case {
        Language language;
        int start;
        bool dies;
        const char* heading;
        const char* coins;
    };
    const Case cases[] = {
        {Language::zh, 10, false, "第1名", "+200 金币（10 → 210）"},
        {Language::en, 10, false, "1st place", "+200 coins (10 → 210)"},
        {Language::zh, 10, true, "你被击败了", "+0 金币（10 → 10）"},
        {Language::en, 2147483600, false, "1st place", "+47 coins (2147483600 → 2147483647)"},
    };
    for (const Case& c : cases) {
        Texts::SetLanguage(c.language);
        MapManager& map = Match(3);
        GameData::SetCoins(c.start);
        Give(map, *MapManager::myBody(), 10);
        if (c.dies) MapManager::myBody()->ChangeHealth(-1000.0f);
        UIManager::instance->ShowGameoverPanel();
        const GameoverPanelManager& panel = *UIManager::instance->gameoverPanel;
        EXPECT_EQ(panel.headingText->text, c.heading);
        EXPECT_EQ(panel.coinsText->text, c.coins);
        EXPECT_EQ(panel.coinFlight->plays(), c.dies ? 0 : 1);
        EXPECT_EQ(panel.defeatBurst->plays(), c.dies ? 1 : 0);
        next_ = 0;
    }
    Texts::Reset();
}

TEST_F(ResultsTest, MatchWithoutTheWelcomeScreenCreditsTheSaveFileToo) {
    WriteSaveFile(R"({"playerName":"老玩家","selectSkinName":"js4","coinsNumber":500})");
    GameData::SetCoins(3);  // preferences behind the file, as after a damaged database
    Play(0, 0);
    StillPlayer();
    UIManager::instance->ShowGameoverPanel();
    const int credited = MapManager::instance->course.reward();
    ASSERT_GT(credited, 0);
    EXPECT_EQ(GameData::GetCoins(), 500 + credited);
    ASSERT_TRUE(GameDataManager::playerData);
    EXPECT_EQ(GameDataManager::playerData->coinsNumber, 500 + credited);
    const std::optional<PlayerData> saved = GameDataManager::GetPlayerData(SaveFile());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->coinsNumber, 500 + credited);
    EXPECT_EQ(MapManager::myBody()->skinName, "js4") << "the file's skin, loaded before the Body";
    Welcome();
    EXPECT_EQ(GameData::GetCoins(), 500 + credited);
}

// The match pays its whole reward, the player's row counted twice, in one change of the balance
// and one write of the save file: a stop after the first save cannot leave half of it. Here every
// write after the first fails, so the file holds what a first save alone would hold.
TEST_F(ResultsTest, WholeRewardLandsInOneSave) {
    struct Case {
        int place;
        bool dead;
        int reward;
    };
    const Case cases[] = {{1, false, 200}, {2, false, 120}, {3, false, 60},
                          {4, false, 20},  {5, false, 0},   {1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("place " + std::to_string(c.place) + (c.dead ? ", dead" : ""));
        next_ = 0;
        MapManager& map = Match(5);
        Give(map, *MapManager::myBody(), 5);
        for (int ahead = 1; ahead < c.place; ++ahead)
            Give(map, *map.gameBodyList[static_cast<std::size_t>(ahead)], 5 + ahead);
        CountingPrefs counted(prefs);
        engine::PrefsStore::SetCurrent(&counted);
        SaveFileWrites::count = 0;
        engine::Files::SetSyscalls(&SaveFileWrites::Calls());
        if (c.dead) {
            MapManager::myBody()->ChangeHealth(-1000.0f);
        } else {
            UIManager::instance->ShowGameoverPanel();
        }
        engine::Files::SetSyscalls(nullptr);
        engine::PrefsStore::SetCurrent(&prefs);
        // A death ends the match in the rules at once; the results show after the frame's
        // updates, from the match's end among its events.
        if (c.dead) Frames(1);

        const int saves = c.reward > 0 ? 1 : 0;
        EXPECT_EQ(map.course.reward(), c.reward);
        EXPECT_EQ(counted.coinChanges, saves);
        EXPECT_EQ(SaveFileWrites::count, saves);
        EXPECT_EQ(GameData::GetCoins(), c.reward);
        const std::optional<PlayerData> saved = GameDataManager::GetPlayerData(SaveFile());
        ASSERT_TRUE(saved);
        if (saves > 0) {
            EXPECT_EQ(saved->coinsNumber, c.reward);
        }
        // The rows show the place's reward; they pay nothing of their own.
        EXPECT_EQ(Row(4).rankText->text, "第" + std::to_string(c.dead ? 6 : c.place) + "名");
        EXPECT_EQ(RewardShown(Row(4)), c.reward > 0);
        if (c.reward > 0) {
            EXPECT_EQ(Row(4).rewardText->text, "+" + std::to_string(c.reward / 2));
        }
    }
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
    MapManager::myBody()->ChangeHealth(-1000.0f);  // ends the match
    Frames(1);                                     // the results show it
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
    MapManager::myBody()->ChangeHealth(-1000.0f);
    GameoverPanelManager& panel = *UIManager::instance->gameoverPanel;
    ASSERT_EQ(panel.buttons.size(), 3u);  // again, watch again, back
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
    engine::Button& back = *panel.buttons.back();
    back.OnPointerDown({});
    Frames(12);  // 0.55 s
    EXPECT_TRUE(back.interactable);
    back.OnPointerUp({});
    back.OnPointerClick({});
    EXPECT_EQ(clicks, 0);
    tap(back);
    EXPECT_EQ(clicks, 1);
}
