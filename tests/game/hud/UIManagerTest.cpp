#include "../GameFixture.h"
#include "../ai/BodyAIProbe.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/hud/AndroidNativeManager.h"
#include "src/hud/GameoverPanelManager.h"
#include "src/hud/UIManager.h"
#include "src/match/BodyAIManager.h"

namespace {

using gametest::PlayFixture;

class UIManagerTest : public PlayFixture {
protected:
    void LoadOnly(int items, int bodies) {
        GameData::itemCount = items;
        GameData::aiCount = bodies;
        engine::Random::InitState(1);
        engine::SceneManager::LoadSceneNow(scenes::kPlaySceneName);
    }
    static std::string Countdown() {
        const engine::Text* t = UIManager::instance->startPlayTimeCutdownText;
        return t->gameObject().activeInHierarchy() ? t->text : "(hidden)";
    }
    void FreezeRivals() {
        for (Body* b : MapManager::instance->gameBodyList) {
            if (b->isAI) b->AIManager->SetEnabled(false);
        }
    }
};

TEST_F(UIManagerTest, CountdownTimeline) {
    LoadOnly(0, 0);
    // Frame 1 is time 1/60: the 1 s waits end on frames 61, 121, 181; the 0.6 s on frame 217.
    struct Step {
        int frame;
        std::string text;
        bool frozen;
    };
    const Step steps[] = {{1, "准备", true},  {61, "3", true},    {121, "2", true},
                          {181, "Go!", true}, {216, "Go!", true}, {217, "(hidden)", false}};
    int frame = 0;
    for (const Step& s : steps) {
        Frames(s.frame - frame);
        frame = s.frame;
        EXPECT_EQ(Countdown(), s.text) << "frame " << s.frame;
        EXPECT_EQ(MapManager::Frozen(), s.frozen) << "frame " << s.frame;
    }
}

TEST_F(UIManagerTest, ClockTextsColoursAndTheEnd) {
    const MapManager& map = Play(0, 0);
    UIManager& hud = *UIManager::instance;
    StillPlayer();
    struct Tick {
        int second;  // seconds of play
        const char* text;
        glm::vec4 color;
    };
    const glm::vec4 white(1.0f), yellow(1, 0.92157f, 0.01569f, 1), red(1, 0, 0, 1);
    const Tick ticks[] = {{1, "01:59", white},  {60, "01:00", white},  {61, "00:59", white},
                          {89, "00:31", white}, {90, "00:30", yellow}, {104, "00:16", yellow},
                          {105, "00:15", red},  {110, "00:10", red},   {111, "00:09", red},
                          {119, "00:01", red},  {120, "00:01", red}};
    int played = 0;
    for (const Tick& t : ticks) {
        Frames((t.second - played) * 60);
        played = t.second;
        EXPECT_EQ(hud.timeText->text, t.text) << t.second;
        EXPECT_EQ(hud.timeText->color, t.color) << t.second;
    }
    EXPECT_FALSE(map.course.over());
    Frames(29);
    EXPECT_FALSE(map.course.over());
    Frames(2);  // 120.5 s after play started
    EXPECT_TRUE(map.course.over());
    EXPECT_TRUE(MapManager::Frozen());
    EXPECT_EQ(map.course.why(), MatchEnd::clock);
    EXPECT_EQ(hud.timeText->text, "00:01");
}

// The rivals turn more aggressive through the running clock itself: on the tick that leaves
// exactly 80 s and on the one that leaves exactly 40 s, and on no other.
TEST_F(UIManagerTest, TheClockSwitchesTheRivalsPhaseAt80And40SecondsLeft) {
    MapManager& map = Play(0, 3);
    StillPlayer();
    std::vector<BodyAIManagerProbe> rivals;
    for (Body* b : map.gameBodyList) {
        if (b->isAI) rivals.emplace_back(*b->AIManager);
    }
    ASSERT_EQ(rivals.size(), 3u);
    const std::uint64_t start = engine::Time::frameCount;
    std::vector<std::uint64_t> switchedAt;
    int phase = 0;
    while (!map.course.over() && engine::Time::frameCount < start + 130 * 60) {
        Frames(1);
        const int expected =
            (map.course.timeLeft() <= 80.0f ? 1 : 0) + (map.course.timeLeft() <= 40.0f ? 1 : 0);
        for (const BodyAIManagerProbe& r : rivals)
            ASSERT_EQ(r.stateIndex, expected) << map.course.timeLeft() << " s left";
        if (expected != phase) switchedAt.push_back(engine::Time::frameCount - start);
        phase = expected;
    }
    EXPECT_TRUE(map.course.over());
    // Play started on frame `start`: the 40th and 80th one-second ticks.
    EXPECT_EQ(switchedAt, (std::vector<std::uint64_t>{40 * 60, 80 * 60}));
    EXPECT_EQ(*rivals[0].possibleArrayForBehaviour, (BodyAIManager::BehaviourChances{30, 30, 40}));
    EXPECT_EQ(*rivals[0].possibleArrayForAttack, (BodyAIManager::AttackChances{30, 20, 40, 10}));
}

TEST_F(UIManagerTest, DeathInTheLastSecondEndsTheMatchOnce) {
    MapManager& map = Play(0, 0);
    UIManager& hud = *UIManager::instance;
    StillPlayer();
    Frames(119 * 60 + 10);
    const int questionsBefore = AndroidNativeManager::questionsAsked;
    MapManager::myBody()->ChangeHealth(-1000.0f);
    EXPECT_TRUE(map.course.over());
    Frames(120);
    EXPECT_EQ(hud.gameoverPanel->fills, 1);
    EXPECT_EQ(map.course.why(), MatchEnd::death);
    EXPECT_LE(AndroidNativeManager::questionsAsked - questionsBefore, 1);
    EXPECT_EQ(map.deathBodyInfo.size(), 1u);
}

TEST_F(UIManagerTest, RankingSortsAndHidesEveryRowPastTheLastBody) {
    MapManager& map = Play(30, 3);
    FreezeRivals();
    StillPlayer();
    UIManager& hud = *UIManager::instance;
    Body* rival = map.gameBodyList[2];
    for (int i = 0; i < 5; ++i) {
        Item* item = map.itemList[static_cast<std::size_t>(i)];
        item->SetHeadObject(true);
        rival->AddItem(item);
    }
    // The match ranks, the HUD shows its order.
    map.SortBodiesByItemCount();
    hud.RefreshRankText();
    EXPECT_EQ(map.gameBodyList[0], rival);
    EXPECT_TRUE(hud.rankText[0]->text.starts_with("1: " + rival->playerName + " 5"));
    // The player's row is yellow.
    for (std::size_t k = 0; k < 4; ++k) {
        const bool mine = map.gameBodyList[k]->isMyBody;
        EXPECT_EQ(hud.rankText[k]->color.z < 0.5f, mine) << k;
    }
    for (std::size_t k = 4; k < hud.rankText.size(); ++k) {
        EXPECT_FALSE(hud.rankText[k]->gameObject().activeSelf()) << "row " << k;
    }
    // Ties keep their places.
    const std::vector<Body*> before = map.gameBodyList;
    map.SortBodiesByItemCount();
    EXPECT_EQ(map.gameBodyList, before);
}

TEST_F(UIManagerTest, HintShowsForTwoSeconds) {
    Play(0, 0);
    UIManager& hud = *UIManager::instance;
    hud.ShowHintPanel("A被击杀了");
    EXPECT_TRUE(hud.hintPanel->gameObject().activeSelf());
    Frames(90);
    hud.ShowHintPanel("B被击杀了");  // replaces the text; the first hint's timer still hides it
    EXPECT_EQ(hud.hintText->text, "B被击杀了");
    Frames(31);
    EXPECT_FALSE(hud.hintPanel->gameObject().activeSelf());
}

// What the HUD shows over a short scripted match, read from its own widgets: the follower
// counter keeps counting, the health bar follows every hit and the healing, the speed button's
// recharge image empties over the whole twelve-second block (not the five-second effect), and the
// clock turns yellow at 30 s and red at 15 s.
TEST_F(UIManagerTest, AShortMatchAsTheHudShowsIt) {
    GameData::gameMode = GameMode::battle;
    MapManager& map = Play(0, 0);
    UIManager& hud = *UIManager::instance;
    Body& me = StillPlayer();
    const engine::Image& bar = *hud.healthInbar;
    const engine::Image& speed = *hud.speedImage;
    auto follow = [&](int n) {
        for (int i = 0; i < n; ++i) {
            map.CreateRandomItem();
            Item& item = *map.itemList.back();
            item.SetHeadObject(true);  // stays where it is put, far from the player
            Place(item, {-45.0f, -25.0f + 0.6f * static_cast<float>(me.ItemList.size())});
            me.AddItem(&item);
        }
    };
    int frame = 0;  // frames since play started
    auto at = [&](double second) {
        const int target = static_cast<int>(second * 60.0 + 0.5);
        Frames(target - frame);
        frame = target;
    };
    // The recharge image is full on the frame after the press and empties over twelve seconds.
    auto speedFill = [&] { return 1.0f - static_cast<float>(frame - 1) / 60.0f / 12.0f; };
    const glm::vec4 white(1.0f), yellow(1, 0.92157f, 0.01569f, 1), red(1, 0, 0, 1);
    auto expectHud = [&](const char* count, const char* clock, glm::vec4 colour) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        EXPECT_EQ(hud.scoreText->text, count);
        EXPECT_EQ(hud.timeText->text, clock);
        EXPECT_EQ(hud.timeText->color, colour);
        // The last frame of healing may overshoot the full health by a frame's worth.
        EXPECT_FLOAT_EQ(bar.fillAmount(), std::min(me.healthPart, 1.0f))
            << "health " << me.bodyCurrentHealth;
    };

    MapManager::instance->course.SetTimeLeft(33.0f);  // the next tick shows 00:32
    follow(2);
    hud.SpeedUp();
    at(0.75);
    expectHud("2", "02:00", white);
    EXPECT_EQ(bar.fillAmount(), 1.0f);
    EXPECT_TRUE(speed.gameObject().activeSelf());
    EXPECT_NEAR(speed.fillAmount(), speedFill(), 0.002f);
    at(1.25);
    me.ChangeHealth(-20.0f);  // the bar shows it after the next frame's updates
    at(1.75);
    expectHud("2", "00:32", white);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.75f);
    at(2.25);
    follow(3);
    at(3.25);
    me.ChangeHealth(-40.0f);
    at(3.25 + 1.0 / 60.0);
    expectHud("5", "00:30", yellow);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.25f);
    at(6.75);  // the speed-up itself is over; its block is not
    expectHud("5", "00:27", yellow);
    EXPECT_EQ(me.currentSpeedScale, 1.0f);
    EXPECT_TRUE(speed.gameObject().activeSelf());
    EXPECT_NEAR(speed.fillAmount(), speedFill(), 0.002f);
    at(9.75);  // five quiet seconds after the first hit: healing
    expectHud("5", "00:24", yellow);
    EXPECT_GT(bar.fillAmount(), 0.5f);
    at(11.75);
    EXPECT_TRUE(speed.gameObject().activeSelf());
    EXPECT_NEAR(speed.fillAmount(), speedFill(), 0.002f);
    EXPECT_GT(speed.fillAmount(), 0.0f) << "the button still recharges";
    at(12.75);
    EXPECT_FALSE(speed.gameObject().activeSelf()) << "ready again";
    at(14.25);
    follow(1);
    at(14.75);
    expectHud("6", "00:19", yellow);
    at(18.75);
    expectHud("6", "00:15", red);
}

TEST_F(UIManagerTest, SkillButtonsByMode) {
    struct Case {
        GameMode mode;
        std::vector<bool> visible;
    };
    const Case cases[] = {{GameMode::relaxing, {false, false, false, false}},
                          {GameMode::battle, {true, true, false, true}},
                          {GameMode::survival, {true, true, true, true}}};
    for (const Case& c : cases) {
        GameData::gameMode = c.mode;
        Play(0, 0);
        std::vector<bool> visible;
        for (engine::Button* b : UIManager::instance->skillButtons)
            visible.push_back(b->gameObject().activeSelf());
        EXPECT_EQ(visible, c.visible) << static_cast<int>(c.mode);
    }
}

}  // namespace
