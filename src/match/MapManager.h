#pragma once

#include <array>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "src/match/BodyInfo.h"
#include "src/match/MatchEvents.h"
#include "src/match/MatchState.h"

namespace engine {
class GameObject;
}
class Body;
class Item;
class MatchView;

// The arena: computes its bounds, creates the Bodies and Items, and is the match's registry.
class MapManager : public engine::Component {
public:
    static inline MapManager* instance = nullptr;
    static inline float minX = 0.0f;
    static inline float maxX = 0.0f;
    static inline float minY = 0.0f;
    static inline float maxY = 0.0f;
    static inline float offsetY = 0.0f;
    static inline float offsetX = 0.0f;
    static inline float mapWidth = 0.0f;
    static inline float mapHeight = 0.0f;
    static inline bool isGameover = false;
    // The player's Body of the current match; it is never destroyed during a match.
    static inline engine::Ref<Body> myBody;

    // Scene values.
    std::array<engine::Ref<engine::GameObject>, 2> referencePosition;
    engine::Prefab itemTemplate;
    engine::Prefab bodyTemplate;
    // The HUD that shows this match; none in a scene without one.
    MatchView* view = nullptr;

    // Items live until the scene ends, so plain pointers stay valid for the whole match.
    std::vector<Item*> itemList;
    std::vector<Body*> gameBodyList;
    std::vector<BodyInfo> deathBodyInfo;
    BodyInfo myBodyInfo;
    float randomX = 0.0f;
    float randomY = 0.0f;
    Item* tempItem = nullptr;
    Body* tempBody = nullptr;
    // Started, over and why: each scene's arena starts a fresh course.
    MatchState course;
    // What the rules did this frame, for sound, haptics and the HUD to react to.
    MatchEvents events;

    // Resets the class-wide members to their first values.
    static void InitStatics();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitData();
    void CreateMyBody();
    void CreateRandomItem();
    void CreateAIBody();
    void SetGameMode();
    void SetRelaxingMode();
    void SetBattleMode();
    void ResetItem(Item* item);
    static bool isOverBound(const glm::vec3& pos);
    void RemoveBody(Body* body);
    // Orders gameBodyList by follower count, most first, with the exchange sort the ranking board
    // and the results share: equal counts are never swapped directly, so ties keep their places.
    void SortBodiesByItemCount();
    // The player's Body and the computer ones made so far.
    int bodiesCreated() const { return bodiesCreated_; }

    // Each Item's transform slot, index for index with itemList: searches over all Items sweep
    // the scene's positions through it.
    const std::vector<std::uint32_t>& itemSlots() const { return itemSlots_; }

private:
    glm::vec3 RandomPosition();
    // Empties the events once every LateUpdate has read them.
    engine::Routine ClearEventsEachFrame();
    void EnsurePlayerNames();
    int aiCreated_ = 0;
    int bodiesCreated_ = 0;
    std::vector<std::uint32_t> itemSlots_;
    std::vector<std::uint32_t> sortKeys_;  // the ranking sort's follower counts
};
