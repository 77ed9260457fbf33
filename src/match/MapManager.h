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
#include "src/match/ExchangeSort.h"
#include "src/match/ItemSteering.h"
#include "src/match/MatchEvents.h"
#include "src/match/MatchState.h"

namespace engine {
class GameObject;
}
class Body;
class Item;
class MatchView;
class SplitCircle;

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
    // The running match stands still: counting down, or over.
    static bool Frozen() { return instance && instance->course.frozen(); }
    // The player's Body of the running match (never destroyed during it); none outside a match.
    static Body* myBody() { return instance ? instance->player_.get() : nullptr; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // One frame of the match, its phases in the order they run. The arena's stepper calls it once
    // a frame, where the Bodies' own updates used to run: after the player's intent is written.
    void Step();
    // Ends the match once, for the player's death or for the clock: the rules freeze, the places
    // and the reward settle, and matchEnded tells the views.
    void EndMatch(MatchEnd why);
    // The rivals enter their next, bolder phase (at 80 and 40 seconds left).
    void ChangePossibleArray();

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
    const std::vector<std::uint32_t>& itemSlots() const { return itemSteering_.slots; }
    // The Items' steering state, index for index with itemList: the match step sweeps it.
    ItemSteering& itemSteering() { return itemSteering_; }

private:
    // One turn of the frame's rules, in the order the Bodies and Items entered the arena: a Body
    // with its flock's head and its thrown circle (which outlives it when thrown), or a run of
    // Items made one after another (indices into itemList).
    struct Turn {
        engine::Ref<Body> body;
        engine::Ref<SplitCircle> thrown;
        bool items = false;
        std::size_t itemsFrom = 0;
        std::size_t itemsTo = 0;
    };
    // A timed beat of the course, due by the rule of the routine it replaces (WaitForSeconds).
    struct Beat {
        engine::SecondsWait wait;
        bool armed = false;
        void Arm(float seconds) {
            wait = engine::SecondsWait::From(seconds);
            armed = true;
        }
        bool Due() const { return armed && wait.Due(); }
    };

    void StepTurns();
    void StepCountdown();
    void StepClock();
    void StepRanking();
    void StepCounter();
    void AddBodyTurn(Body& body);
    void AddItemTurn(std::size_t index);
    glm::vec3 RandomPosition();
    // Empties the events once every LateUpdate has read them.
    engine::Routine ClearEventsEachFrame();
    void EnsurePlayerNames();
    engine::Ref<Body> player_;
    std::vector<Turn> turns_;
    Beat countdown_;
    Beat clock_;
    bool clockEnding_ = false;  // the last second is out; the end follows half a second later
    Beat ranking_;
    Beat counter_;
    int aiCreated_ = 0;
    int bodiesCreated_ = 0;
    ItemSteering itemSteering_;
    std::vector<std::uint32_t> sortKeys_;  // the ranking sort's follower counts
    ExchangeSorter<std::uint32_t> sorter_;
};

// The match step's place in the frame. Added after the components that write the player's intent
// (the joystick, the autopilot), so the engine runs the step where the Bodies' own updates ran.
class MatchStepper final : public engine::Component {
public:
    engine::Ref<MapManager> map;
    void Update() override {
        if (MapManager* arena = map.get()) arena->Step();
    }
};
