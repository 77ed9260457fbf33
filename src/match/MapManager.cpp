#include "src/match/MapManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "src/data/GameData.h"
#include "src/data/PlayerNameManager.h"
#include "src/data/ProfileLoader.h"
#include "src/match/Body.h"
#include "src/match/BodyAIManager.h"
#include "src/match/CameraControl.h"
#include "src/match/FlockManager.h"
#include "src/match/Item.h"
#include "src/match/MatchInput.h"
#include "src/match/MatchResults.h"
#include "src/match/MatchView.h"
#include "src/match/SplitCircle.h"

void MapManager::InitStatics() {
    instance = nullptr;
    minX = maxX = minY = maxY = 0.0f;
    offsetX = offsetY = 0.0f;
    mapWidth = mapHeight = 0.0f;
}

void MapManager::Awake() {
    instance = this;
    InitData();
}

void MapManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    // The Items may outlive the arena by a moment (the scene's end): they take their state back.
    for (Item* item : itemList)
        item->Unlist();
}

void MapManager::InitData() {
    const engine::GameObject* a = referencePosition[0].get();
    const engine::GameObject* b = referencePosition[1].get();
    if (!a || !b) {
        engine::Log::Line("arena markers missing: the arena has no area");
        return;
    }
    const glm::vec3 pa = a->transform().position();
    const glm::vec3 pb = b->transform().position();
    minX = pa.x + offsetX;
    maxX = pb.x - offsetX;
    maxY = pa.y - offsetY;
    minY = pb.y + offsetY;
    mapWidth = maxX - minX;
    mapHeight = maxY - minY;
}

void MapManager::Start() {
    // Started without the welcome screen (a scene given on the command line): the rewards must
    // reach the record and the save file, not the preferences alone.
    ProfileLoader::EnsureLoaded();
    EnsurePlayerNames();
    // Every list at its full size up front: deaths and captures mid-match allocate nothing.
    itemList.reserve(static_cast<std::size_t>(std::max(GameData::itemCount, 0)));
    itemSteering_.Reserve(itemList.capacity());
    gameBodyList.reserve(static_cast<std::size_t>(std::max(GameData::aiCount, 0)) + 1);
    deathBodyInfo.reserve(static_cast<std::size_t>(std::max(GameData::aiCount, 0)) + 1);
    sortKeys_.reserve(gameBodyList.capacity());
    sorter_.Reserve(gameBodyList.capacity());
    events.Reserve(gameBodyList.capacity(), Body::kOverlapSlots);
    // A Body's turn, and one for each run of Items between them.
    turns_.reserve(gameBodyList.capacity() + 2);
    StartCoroutine(ClearEventsEachFrame());
    // The countdown's first second runs from this first frame.
    course.SetFrozen(true);
    countdown_.Arm(1.0f);
    CreateMyBody();
    if (Body* me = player_.get(); CameraControl::instance && me)
        CameraControl::instance->SetCameraView(&me->gameObject());
    for (int i = 0; i < GameData::itemCount; ++i)
        CreateRandomItem();
    for (int i = 0; i < GameData::aiCount; ++i)
        CreateAIBody();
    SetGameMode();
}

engine::Routine MapManager::ClearEventsEachFrame() {
    // At the end of the frame rather than at the start of the next: a button's press, handled
    // before the updates, reaches its readers in the same frame.
    for (;;) {
        co_await engine::WaitForEndOfFrame{};
        events.Clear();
    }
}

void MapManager::EnsurePlayerNames() {
    // A match started without the welcome screen loads the names as the welcome screen would.
    if (GameData::playNames && !GameData::playNames->empty()) return;
    std::string text = PlayerNameManager::ReadTextFromResource("PlayerName");
    std::vector<std::string> names = PlayerNameManager::GetLevelStrings(text, "");
    std::erase_if(names, [](const std::string& n) { return n.empty(); });
    if (names.empty()) {
        engine::Log::Line(
            "no computer player names in the resource PlayerName: the computer Bodies are named "
            "Bot1 and on");
        return;
    }
    engine::Log::Line("init playname  " + std::to_string(names.size()));
    GameData::playNames = std::move(names);
}

glm::vec3 MapManager::RandomPosition() {
    randomX = engine::Random::Range(minX, maxX);
    randomY = engine::Random::Range(minY, maxY);
    return {randomX, randomY, 0.0f};
}

void MapManager::CreateMyBody() {
    const glm::vec3 p = RandomPosition();
    Body* body = engine::Instantiate<Body>(bodyTemplate, p);
    if (!body) {
        engine::Log::Line("the Body template has no Body");
        return;
    }
    player_ = body;
    AddBodyTurn(*body);
    ++bodiesCreated_;
    const std::string skin = replay::RandomSkin(GameData::isRandomSkin)
                                 ? "js" + std::to_string(engine::Random::Range(1, 11))
                                 : replay::PlayerSkin(GameData::GetSkinName());
    body->SetSkin(skin);
    body->SetMyBody();
    gameBodyList.push_back(body);
}

void MapManager::CreateRandomItem() {
    const glm::vec3 p = RandomPosition();
    Item* item = engine::Instantiate<Item>(itemTemplate, p);
    if (!item) {
        engine::Log::Line("the Item template has no Item");
        return;
    }
    tempItem = item;
    AddItemTurn(itemList.size());
    item->ListIn(*this, itemList.size());
    itemList.push_back(item);
    item->transform().SetLocalScale(glm::vec3(0.4f));
    item->SetSkin("js" + std::to_string(engine::Random::Range(1, 11)));
}

void MapManager::CreateAIBody() {
    const glm::vec3 p = RandomPosition();
    Body* body = engine::Instantiate<Body>(bodyTemplate, p);
    if (!body) {
        engine::Log::Line("the Body template has no Body");
        return;
    }
    tempBody = body;
    AddBodyTurn(*body);
    body->SetSkin("js" + std::to_string(engine::Random::Range(1, 11)));
    body->SetAIBody();
    ++aiCreated_;
    ++bodiesCreated_;
    // Named again when it starts, from the names list when there is one.
    body->SetName("Bot" + std::to_string(aiCreated_));
    gameBodyList.push_back(body);
}

void MapManager::SetGameMode() {
    switch (GameData::gameMode) {
        case GameMode::relaxing:
            SetRelaxingMode();
            break;
        case GameMode::battle:
            SetBattleMode();
            break;
        default:
            break;
    }
    events.Add(
        {.kind = MatchEventKind::matchStarted, .detail = static_cast<int>(GameData::gameMode)});
}

void MapManager::SetRelaxingMode() {
    if (!view) return;
    for (engine::Button* button : view->SkillButtons()) {
        if (button) button->gameObject().SetActive(false);
    }
}

void MapManager::SetBattleMode() {
    if (!view) return;
    const auto& buttons = view->SkillButtons();
    if (buttons.size() > 2 && buttons[2]) buttons[2]->gameObject().SetActive(false);
}

void MapManager::ResetItem(Item* item) {
    const glm::vec3 p = RandomPosition();
    item->SetHasFollowed(false);
    item->transform().SetPosition(p);
}

bool MapManager::isOverBound(const glm::vec3& pos) {
    return pos.x < minX || pos.x > maxX || pos.y < minY || pos.y > maxY;
}

void MapManager::RemoveBody(Body* body) {
    deathBodyInfo.emplace_back(body->skinName, 0, body->playerName, "0", body->isMyBody, true);
    auto it = std::find(gameBodyList.begin(), gameBodyList.end(), body);
    if (it != gameBodyList.end()) gameBodyList.erase(it);
}

void MapManager::SortBodiesByItemCount() {
    // The counts side by side: the same exchanges as on the list, without a visit to a Body for
    // every comparison.
    std::vector<std::uint32_t>& counts = sortKeys_;
    counts.clear();
    for (Body* body : gameBodyList)
        counts.push_back(static_cast<std::uint32_t>(body->ItemList.size()));
    sorter_.SortDescending(counts.data(), gameBodyList.data(), gameBodyList.size());
}

// ---- the step -------------------------------------------------------------------------------

void MapManager::AddBodyTurn(Body& body) {
    Turn turn;
    turn.body = &body;
    turn.thrown = body.splitCircle;
    turns_.push_back(turn);
}

void MapManager::AddItemTurn(std::size_t index) {
    if (turns_.empty() || !turns_.back().items || turns_.back().itemsTo != index) {
        Turn run;
        run.items = true;
        run.itemsFrom = run.itemsTo = index;
        turns_.push_back(run);
    }
    ++turns_.back().itemsTo;
}

// Where the step sits in a frame (engine::Engine::Frame): the platform's input, the UI's events
// (button presses), the physics world's contacts, the Starts, then the updates in creation order:
// the replay's frame count, the restart key, the HUD's joysticks and buttons, the autopilot (the
// player's intent), then this step; then the timed routines (the HUD's hint), the late updates
// (the HUD, sound, haptics and looks read the state and the events), the events emptied at the
// end of the frame, the dead objects removed, a scene load done. A paused frame runs none of it.
void MapManager::Step() {
    // Intent and AI, movement, contacts (captures, steals, damage), skills and deaths, flocking:
    // each Body and Item in its turn, as they entered the arena (see StepTurns).
    StepTurns();
    // The countdown, then the clock and the rivals' phase.
    StepCountdown();
    StepClock();
    // The ranking and the player's counter, twice a second.
    StepRanking();
    StepCounter();
}

void MapManager::StepTurns() {
    // Turn by turn rather than phase by phase: a Body reads its intent (the player's joystick, a
    // rival's controller), moves, touches and runs its skills before the next Body thinks, and
    // the Items flock between the player's turn and the rivals', so the rules see each other's
    // moves in this order. A Body that dies in another's turn still has its own (it does nothing);
    // it and its flock go at the end of the frame, its thrown circle stays where it flies.
    for (const Turn& turn : turns_) {
        if (turn.items) {
            // Straight from the steering arrays, each Item the scene would step.
            itemSteering_.StepRun(turn.itemsFrom, std::min(turn.itemsTo, itemList.size()),
                                  engine::Time::deltaTime);
            continue;
        }
        if (Body* body = turn.body.get()) {
            engine::StepOwned(*body);
            if (body->flockManager) engine::StepOwned(*body->flockManager);
        }
        if (SplitCircle* thrown = turn.thrown.get()) engine::StepOwned(*thrown);
    }
}

void MapManager::StepCountdown() {
    if (!countdown_.Due()) return;
    switch (course.countdown()) {
        case Countdown::ready:
            course.SetCountdown(Countdown::three);
            countdown_.Arm(1.0f);
            return;
        case Countdown::three:
            course.SetCountdown(Countdown::two);
            countdown_.Arm(1.0f);
            return;
        case Countdown::two:
            course.SetCountdown(Countdown::go);
            countdown_.Arm(0.6f);
            return;
        case Countdown::go:
        case Countdown::over:
            break;
    }
    countdown_.armed = false;
    course.SetCountdown(Countdown::over);
    course.SetFrozen(false);
    course.Begin(engine::Time::time);
    events.Add(
        {.kind = MatchEventKind::phaseChanged, .detail = static_cast<int>(MatchPhase::play)});
    clock_.Arm(1.0f);
    ranking_.Arm(0.5f);
    counter_.Arm(0.5f);
}

void MapManager::StepClock() {
    if (!clock_.Due()) return;
    clock_.armed = false;
    if (clockEnding_) {
        EndMatch(MatchEnd::clock);
        engine::Log::Line("game over");
        return;
    }
    course.SetTimeLeft(course.timeLeft() - 1.0f);
    course.Tick();
    const float left = course.timeLeft();
    if (left <= 0.0f) {
        clockEnding_ = true;
        clock_.Arm(0.5f);
        return;
    }
    if (left == 80.0f || left == 40.0f) ChangePossibleArray();
    if (!course.frozen()) clock_.Arm(1.0f);
}

void MapManager::StepRanking() {
    if (!ranking_.Due()) return;
    ranking_.armed = false;
    SortBodiesByItemCount();
    course.Ranked();
    if (!course.frozen()) ranking_.Arm(0.5f);
}

void MapManager::StepCounter() {
    if (!counter_.Due()) return;
    counter_.armed = false;
    const Body* me = player_.get();
    course.Count(me ? static_cast<int>(me->ItemList.size()) : 0);
    if (!course.frozen()) counter_.Arm(0.5f);
}

void MapManager::ChangePossibleArray() {
    events.Add({.kind = MatchEventKind::phaseChanged,
                .detail = static_cast<int>(MatchPhase::rivalsBolder)});
    for (Body* body : gameBodyList) {
        if (body->isAI && body->AIManager) body->AIManager->ChangeAttackPossibleArray();
    }
}

void MapManager::EndMatch(MatchEnd why) {
    course.SetFrozen(true);
    // Once per match: a death in the clock's last second must not end it a second time.
    if (!course.End(why)) return;
    events.Add({.kind = MatchEventKind::matchEnded, .detail = static_cast<int>(why)});
    engine::Log::Line("init gameover data");
    MatchResults::Settle(*this);
}
