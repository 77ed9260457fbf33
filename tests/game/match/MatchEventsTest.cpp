#include "../GameFixture.h"
#include "../ai/BodyAIProbe.h"

#include <vector>

#include "engine/platform/SoundRecorder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/hud/GameoverPanelManager.h"
#include "src/hud/UIManager.h"
#include "src/match/MatchEvents.h"
#include "src/sound/GameSound.h"

namespace {

using gametest::PlayFixture;

// Keeps every frame's events as the readers see them, after the updates.
class EventLog final : public engine::Component {
public:
    void LateUpdate() override {
        for (const MatchEvent& e : MapManager::instance->events.all())
            seen.push_back(e);
    }
    std::vector<MatchEvent> seen;
};

class MatchEventsTest : public gametest::ListeningFixture {
protected:
    Item& ItemAt(MapManager& map, glm::vec2 at) {
        map.CreateRandomItem();
        Item& item = *map.itemList.back();
        Place(item, at);
        return item;
    }
    int Heard(Sfx effect) const { return sound.Count(GameSound::Name(effect)); }
};

// A scripted match: a capture, a steal, a kill by contact and a hit taken. The list holds them
// in the order the rules made them, with who did what to whom; sound and the HUD answer each.
TEST_F(MatchEventsTest, AShortMatchYieldsItsEventsInOrderAndTheListenersAnswer) {
    MapManager& map = Play(0, 0);
    auto& log = map.gameObject().AddComponent<EventLog>();
    Body& me = StillPlayer();
    Place(me, {0, 0});

    Item& free = ItemAt(map, {0.5f, 0});
    Frames(1);  // captured

    Body& owner = StillRival(map, {30, 20});
    Item& held = ItemAt(map, {30.5f, 20});
    Frames(1);
    held.SetProtectState(false);
    Frames(10);
    Place(held, {0.5f, 0});
    Frames(1);  // stolen from the rival

    Body& victim = StillRival(map, {-40, 20});
    Frames(1);  // named when it starts
    victim.SetName("Rex");
    Place(victim, {1.5f, 0});
    const float damage = me.damage;
    me.damage = 1e6f;
    Frames(1);  // the player's circle kills it at its first touch: it never hits back
    me.damage = damage;
    Frames(1);  // gone at the end of the last frame

    Body& attacker = StillRival(map, {40, -20});
    Frames(1);
    attacker.damage = 60.0f;  // one frame's touch takes one of the player's 80
    Place(attacker, {1.5f, 0});
    me.damage = 0.0f;
    Frames(1);
    attacker.damage = 0.0f;
    Place(attacker, {40, -20});

    struct Want {
        MatchEventKind kind;
        const Body* body;
        const Body* other;
        const Item* item;
    };
    const std::vector<Want> want = {
        {MatchEventKind::captured, &me, nullptr, &free},
        {MatchEventKind::captured, &owner, nullptr, &held},
        {MatchEventKind::stolen, &me, &owner, &held},
        {MatchEventKind::hit, nullptr, &me, nullptr},  // the victim, gone by now
        {MatchEventKind::died, nullptr, nullptr, nullptr},
        {MatchEventKind::hit, &me, &attacker, nullptr},
    };
    std::vector<const MatchEvent*> got;
    for (const MatchEvent& e : log.seen) {
        if (e.kind == MatchEventKind::captured || e.kind == MatchEventKind::stolen ||
            e.kind == MatchEventKind::hit || e.kind == MatchEventKind::died)
            got.push_back(&e);
    }
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "event " << i);
        EXPECT_EQ(got[i]->kind, want[i].kind);
        EXPECT_EQ(got[i]->body.get(), want[i].body);
        EXPECT_EQ(got[i]->other.get(), want[i].other);
        EXPECT_EQ(got[i]->item, want[i].item);
    }
    EXPECT_FLOAT_EQ(got[5]->amount, 1.0f) << "60 a second for one frame";

    EXPECT_EQ(Heard(Sfx::capture), 1) << "the rival's capture is not the player's";
    EXPECT_EQ(Heard(Sfx::steal), 1);
    EXPECT_EQ(Heard(Sfx::death), 1);
    EXPECT_EQ(Heard(Sfx::hit), 1);
    const UIManager& hud = *UIManager::instance;
    EXPECT_EQ(hud.hintText->text, "Rex被击杀了");
    EXPECT_FLOAT_EQ(hud.healthInbar->fillAmount(), me.healthPart);
    EXPECT_LT(me.healthPart, 1.0f);
    EXPECT_EQ(map.events.size(), 0u) << "emptied once read";
}

// The course's own events come from the step at the frames of its clock: play begins when the
// countdown is over, the rivals turn bolder on the tick that leaves 80 s, the clock's end comes
// half a second after its last tick. The HUD shows the clock and the results from them, sound
// plays the countdown and the end.
TEST_F(MatchEventsTest, TheStepWritesTheCoursesPhasesAndItsEndAndTheViewsAnswer) {
    GameData::itemCount = 0;
    GameData::aiCount = 1;
    engine::SceneManager::LoadSceneNow(scenes::kPlaySceneName);
    MapManager& map = *MapManager::instance;
    auto& log = map.gameObject().AddComponent<EventLog>();
    const UIManager& hud = *UIManager::instance;
    std::uint64_t began = 0;
    for (int i = 0; i < 600 && !began; ++i) {
        Frames(1);
        if (!map.course.frozen()) began = engine::Time::frameCount;
    }
    ASSERT_NE(began, 0u);
    EXPECT_EQ(Heard(Sfx::countdown), 2);
    EXPECT_EQ(Heard(Sfx::go), 1);
    EXPECT_FALSE(hud.startPlayTimeCutdownText->gameObject().activeSelf());
    StillPlayer();
    const BodyAIManagerProbe rival(*map.gameBodyList[1]->AIManager);

    map.course.SetTimeLeft(81.0f);
    std::uint64_t bolder = 0;
    while (!bolder && engine::Time::frameCount < began + 120) {
        Frames(1);
        if (map.course.timeLeft() == 80.0f) bolder = engine::Time::frameCount;
    }
    EXPECT_EQ(bolder, began + 60) << "the first tick, a second into play";
    EXPECT_EQ(hud.timeText->text, "01:20");
    EXPECT_EQ(rival.stateIndex, 1);

    map.course.SetTimeLeft(1.0f);
    std::uint64_t ended = 0;
    while (!ended && engine::Time::frameCount < bolder + 200) {
        Frames(1);
        if (map.course.over()) ended = engine::Time::frameCount;
    }
    EXPECT_EQ(ended, bolder + 90) << "the last tick, and half a second";
    EXPECT_EQ(map.course.why(), MatchEnd::clock);
    EXPECT_EQ(hud.timeText->text, "01:20") << "the last tick shows no 00:00";
    EXPECT_TRUE(hud.gameoverPanel->gameObject().activeSelf());
    EXPECT_EQ(Heard(Sfx::end), 1);

    std::vector<std::pair<MatchEventKind, int>> course;
    for (const MatchEvent& e : log.seen) {
        if (e.kind == MatchEventKind::phaseChanged || e.kind == MatchEventKind::matchEnded)
            course.emplace_back(e.kind, e.detail);
    }
    const std::vector<std::pair<MatchEventKind, int>> want = {
        {MatchEventKind::phaseChanged, static_cast<int>(MatchPhase::play)},
        {MatchEventKind::phaseChanged, static_cast<int>(MatchPhase::rivalsBolder)},
        {MatchEventKind::matchEnded, static_cast<int>(MatchEnd::clock)},
    };
    EXPECT_EQ(course, want);
}

// The player's death ends the match inside the step, in the frame of the hit that killed: the
// hit, the death and the end follow each other in the list, and the results show after it.
TEST_F(MatchEventsTest, ThePlayersDeathEndsTheMatchInTheSameStep) {
    MapManager& map = Play(0, 0);
    auto& log = map.gameObject().AddComponent<EventLog>();
    Body& me = StillPlayer();
    Place(me, {0, 0});
    Body& killer = StillRival(map, {30, 20});
    Frames(1);
    killer.damage = 1e6f;
    Place(killer, {1.5f, 0});
    Frames(1);

    std::vector<MatchEventKind> got;
    for (const MatchEvent& e : log.seen) {
        if (e.kind == MatchEventKind::hit || e.kind == MatchEventKind::died ||
            e.kind == MatchEventKind::matchEnded)
            got.push_back(e.kind);
    }
    EXPECT_EQ(got, (std::vector<MatchEventKind>{MatchEventKind::hit, MatchEventKind::died,
                                                MatchEventKind::matchEnded}));
    EXPECT_EQ(map.course.why(), MatchEnd::death);
    EXPECT_TRUE(map.course.playerDied());
    EXPECT_TRUE(map.course.frozen());
    EXPECT_TRUE(UIManager::instance->gameoverPanel->gameObject().activeSelf());
    EXPECT_EQ(Heard(Sfx::defeat), 1);
    EXPECT_EQ(Heard(Sfx::end), 1);
}

}  // namespace
