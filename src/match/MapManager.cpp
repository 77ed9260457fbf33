#include "src/match/MapManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "src/analytics/GameAnalyticsManager.h"
#include "src/data/GameData.h"
#include "src/data/PlayerNameManager.h"
#include "src/data/ProfileLoader.h"
#include "src/match/Body.h"
#include "src/match/CameraControl.h"
#include "src/match/ExchangeSort.h"
#include "src/match/Item.h"
#include "src/match/MatchInput.h"
#include "src/match/MatchView.h"

void MapManager::InitStatics() {
    instance = nullptr;
    minX = maxX = minY = maxY = 0.0f;
    offsetX = offsetY = 0.0f;
    mapWidth = mapHeight = 0.0f;
    isGameover = false;
    myBody.reset();
}

void MapManager::Awake() {
    instance = this;
    isGameover = false;
    InitData();
}

void MapManager::OnDestroy() {
    if (instance == this) instance = nullptr;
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
    itemSlots_.reserve(itemList.capacity());
    gameBodyList.reserve(static_cast<std::size_t>(std::max(GameData::aiCount, 0)) + 1);
    deathBodyInfo.reserve(static_cast<std::size_t>(std::max(GameData::aiCount, 0)) + 1);
    sortKeys_.reserve(gameBodyList.capacity());
    events.Reserve(gameBodyList.capacity(), Body::kOverlapSlots);
    StartCoroutine(ClearEventsEachFrame());
    CreateMyBody();
    if (CameraControl::instance && myBody)
        CameraControl::instance->SetCameraView(&myBody->gameObject());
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
    myBody = body;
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
    item->ListIn(*this, itemList.size());
    itemList.push_back(item);
    itemSlots_.push_back(item->transform().slot());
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
            GameAnalyticsManager::LogGameProgress(GAProgressionStatus::Start,
                                                  GameData::keyPlayRelaxingMode);
            break;
        case GameMode::battle:
            SetBattleMode();
            GameAnalyticsManager::LogGameProgress(GAProgressionStatus::Start,
                                                  GameData::keyPlayBattleMode);
            break;
        default:
            break;
    }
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
    item->hasFollowed = false;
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
    ExchangeSortDescending(counts.data(), gameBodyList.data(), gameBodyList.size());
}
