/*
 * Stands a headless match up from a fixed reset, steps it at a constant time step, and turns its
 * live objects into the flat arrays the bare kernel plays on. Construction loads the play scene
 * and runs one frame, after which callers step the match on and take a copy once it is no longer
 * frozen. The copy shares no state with the match, so the two can then be stepped independently.
 * The rest averages work figures over samples, counted the same way from either world so that the
 * two can be compared.
 */
#include "KernelStart.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/loop/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/Files.h"
#include "engine/platform/PrefsStore.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "src/data/GameData.h"
#include "src/hud/UIManager.h"
#include "src/input/JoystickMove.h"
#include "src/match/Body.h"
#include "src/match/FlockManager.h"
#include "src/match/Item.h"
#include "src/match/MapManager.h"
#include "src/scenes/GameResets.h"
#include "src/scenes/PlayScene.h"

namespace bench {

// Globals are set before the scene loads, and the platform is made before the engine that takes a
// reference to it. The item and AI counts are written after the reset. A crowd of 100 asks for
// 20000 items and 2000 AI Bodies on a map scale of 10.
SeededMatch::SeededMatch(int crowd) {
    engine::Log::SetEcho(false);
    engine::Files::SetDataPath(std::filesystem::temp_directory_path() / "swarm-bench-data");
    engine::PrefsStore::SetCurrent(&prefs_);
    GameResets::ResetAll(1);
    GameData::itemCount = 200 * crowd;
    GameData::aiCount = 20 * crowd;
    platform_ = std::make_unique<headless::HeadlessPlatform>();
    engine_ = std::make_unique<engine::Engine>(*platform_);
    // Same density at every size: the area grows with the crowd.
    scenes::RegisterPlayScene(scenes::PlaySceneOptions{true, std::sqrt(static_cast<float>(crowd))});
    engine::SceneManager::LoadSceneNow(scenes::kPlaySceneName);
    // The player is looked up only after this first frame. It counts in frames_, so a new match
    // already reports one frame played.
    Frame();
    // Every measured frame is a live one: the player cannot die, and the window ends long before
    // the clock does.
    if (Body* me = MapManager::myBody()) me->bodyCurrentHealth = me->bodyOriginalHealth = 1e9f;
}

// Members are destroyed after this body runs, so the scene goes while the engine and platform
// still exist. The store pointer is cleared because prefs_ dies with this object.
SeededMatch::~SeededMatch() {
    engine::SceneManager::ClearRegistry();  // unloads the scene with it
    engine::PrefsStore::SetCurrent(nullptr);
}

void SeededMatch::Frame() {
    engine_->Frame(engine::Time::kDefaultStep);
    ++frames_;
}

namespace {

// Skips the first two characters and reads the digits after them: "ab12" gives 12. A name of two
// characters or fewer, or one without digits there, gives 0. The cast keeps the low eight bits, so
// numbers must stay below 256.
std::uint8_t SkinNumber(const std::string& name) {
    return static_cast<std::uint8_t>(name.size() > 2 ? std::atoi(name.c_str() + 2) : 0);
}

}  // namespace

// Needs a loaded scene, since the map instance is dereferenced at once. Although const, it draws
// from the game's global generator, so each call moves the match's random stream on.
kernel::World SeededMatch::Copy() const {
    kernel::World w;
    const MapManager& map = *MapManager::instance;
    w.minX = MapManager::minX;
    w.maxX = MapManager::maxX;
    w.minY = MapManager::minY;
    w.maxY = MapManager::maxY;
    w.mapWidth = MapManager::mapWidth;
    w.mapHeight = MapManager::mapHeight;
    w.tuning.dt = engine::Time::kDefaultStep;

    const std::size_t items = map.itemList.size();
    w.ix.resize(items);
    w.iy.resize(items);
    w.ivx.resize(items);
    w.ivy.resize(items);
    w.ifx.resize(items);
    w.ify.resize(items);
    w.iprotect.resize(items);
    // Owners are not read from the match: each item starts with none, and the follower lists below
    // start empty. The copy therefore fits a moment before any item has been taken.
    w.iowner.assign(items, -1);
    w.ifollowed.resize(items);
    w.iprotected.resize(items);
    w.iskin.resize(items);
    for (std::size_t i = 0; i < items; ++i) {
        const Item& item = *map.itemList[i];
        const glm::vec3 p = item.transform().position();
        const glm::vec3 up = item.transform().up();
        w.ix[i] = p.x;
        w.iy[i] = p.y;
        w.ivx[i] = item.velocity().x;
        w.ivy[i] = item.velocity().y;
        w.ifx[i] = up.x;
        w.ify[i] = up.y;
        w.iprotect[i] = item.protectTimeLeft();
        w.ifollowed[i] = item.hasFollowed();
        w.iprotected[i] = item.isProtectState();
        w.iskin[i] = 0;
    }
    // One item's tuning stands for them all. With no items, or no circle collider on the first,
    // the defaults in Tuning remain.
    if (items > 0) {
        const Item& first = *map.itemList[0];
        w.tuning.itemMaxSpeed = first.maxSpeed();
        w.tuning.itemMaxForce = first.maxForce();
        w.tuning.itemMass = first.mass();
        w.tuning.separationRadius = first.separationRadius();
        if (const auto* c = first.GetComponent<engine::CircleCollider2D>())
            w.tuning.itemRadius = c->worldRadius();
    }

    // Bodies in creation order: at the end of the countdown the list still has it.
    const std::size_t bodies = map.gameBodyList.size();
    // Sets both length and starting value, so arrays the loop below doesn't write, such as the
    // circle colours and label positions, keep the value given here.
    auto sized = [bodies](auto& v, auto value) { v.assign(bodies, value); };
    sized(w.bx, 0.0f), sized(w.by, 0.0f), sized(w.bux, 0.0f), sized(w.buy, 1.0f);
    sized(w.bspeed, 0.0f), sized(w.bspeedScale, 1.0f);
    sized(w.health, 0.0f), sized(w.originalHealth, 0.0f), sized(w.healthPart, 1.0f);
    sized(w.refreshRate, 0.0f), sized(w.damage, 0.0f), sized(w.idleTime, 0.0f);
    sized(w.circleScale, 1.0f), sized(w.circleAngle, 0.0f);
    sized(w.circleR, 1.0f), sized(w.circleG, 1.0f), sized(w.circleB, 1.0f), sized(w.circleA, 1.0f);
    sized(w.labelX, 0.0f), sized(w.labelY, 0.0f), sized(w.barX, 0.0f), sized(w.barY, 0.0f);
    sized(w.innerBarScale, 1.0f);
    sized(w.canHeal, std::uint8_t{0}), sized(w.isIdle, std::uint8_t{0});
    sized(w.dying, std::uint8_t{0}), sized(w.exists, std::uint8_t{1});
    sized(w.bskin, std::uint8_t{0}), sized(w.isAI, std::uint8_t{0});
    w.followers.assign(bodies, {});
    w.ai.assign(bodies, kernel::Ai{});
    for (std::size_t b = 0; b < bodies; ++b) {
        const Body& body = *map.gameBodyList[b];
        const glm::vec3 p = body.transform().position();
        const glm::vec3 up = body.transform().up();
        w.bx[b] = p.x;
        w.by[b] = p.y;
        w.bux[b] = up.x;
        w.buy[b] = up.y;
        w.bspeed[b] = body.currentSpeed;
        w.bspeedScale[b] = body.currentSpeedScale;
        // The player's raised health from the constructor comes across here, so the kernel's
        // player is as hard to kill as the match's.
        w.health[b] = body.bodyCurrentHealth;
        w.originalHealth[b] = body.bodyOriginalHealth;
        w.healthPart[b] = body.healthPart;
        w.refreshRate[b] = body.refreshRate;
        w.damage[b] = body.damage;
        w.idleTime[b] = body.persistIldeTime;
        w.canHeal[b] = body.canAutoRefreshHealth;
        w.isAI[b] = body.isAI;
        w.bskin[b] = SkinNumber(body.skinName);
        // The list starts as 0, 1, 2 and so on, matching the array indices. Later re-ordering
        // moves only these indices, never the arrays.
        w.bodyList.push_back(static_cast<std::int32_t>(b));
    }
    if (bodies > 0) {
        const Body& first = *map.gameBodyList[0];
        kernel::Tuning& t = w.tuning;
        t.bodyMaxSpeed = first.maxSpeed;
        t.circleRadius = first.defendCircleCollider ? first.defendCircleCollider->radius() : 1.0f;
        t.originalCircleScale = first.originalDefendCircleScale.x;
        t.circleScaleFactor = first.denfedCircleScaleFactor;
        t.perDamageFactor = first.perDamageFactor;
        t.originalRefreshRate = first.originalRefreshRate;
        t.refreshRateFactor = first.refreshRateFactor;
        t.addHealthIdleTime = first.addHealthIdleTime;
        t.defendCircleRotateSpeed = first.defendCircleRotateSpeed;
        if (first.flockManager) {
            t.weightCohesion = first.flockManager->weightCohesion;
            t.weightSeparation = first.flockManager->weightSeparation;
        }
    }
    if (MapManager::instance) w.clock = MapManager::instance->course.timeLeft();
    w.joystickAngle = JoystickMove::joystickData.angle360;
    w.joystickPower = JoystickMove::joystickData.power;
    // Frozen also holds during the countdown, so a copy taken too early would start with the
    // game-over flag set.
    w.isGameover = MapManager::Frozen();
    // The kernel goes on with the game's generator where the game stands.
    std::uint32_t seed[4];
    // Four draws become the kernel generator's whole state. The two streams are separate from here
    // on, so the matches are alike in kind but not draw for draw.
    for (auto& s : seed)
        s = engine::Random::NextUInt();
    w.rng.SetState(seed);
    w.Prepare();
    return w;
}

// ---- work figures ---------------------------------------------------------------------------

void Workload::Add(double followers, double free, double pairs, double bodies) {
    followers_ += followers;
    free_ += free;
    pairs_ += pairs;
    bodies_ += bodies;
    ++samples_;
}

// An item with a living owner that is not yet marked as followed counts neither as follower nor as
// free, so the two need not add up to the item count. Pairs sum the squares of the swarm sizes:
// swarms of 3 and 4 give 9 + 16 = 25.
void Workload::Sample(const kernel::World& w) {
    double followers = 0, free = 0, pairs = 0;
    for (std::size_t i = 0; i < w.ix.size(); ++i) {
        followers += w.ifollowed[i];
        const std::int32_t o = w.iowner[i];
        free += !w.ifollowed[i] && !(o >= 0 && w.exists[static_cast<std::size_t>(o)]);
    }
    for (std::int32_t b : w.bodyList) {
        const double n = static_cast<double>(w.followers[static_cast<std::size_t>(b)].size());
        pairs += n * n;
    }
    Add(followers, free, pairs, static_cast<double>(w.bodyList.size()));
}

void Workload::SampleMatch() {
    const MapManager& map = *MapManager::instance;
    double followers = 0, free = 0, pairs = 0;
    for (const Item* item : map.itemList) {
        followers += item->hasFollowed();
        free += !item->hasFollowed() && !item->followedBody();
    }
    for (const Body* body : map.gameBodyList) {
        const double n = static_cast<double>(body->ItemList.size());
        pairs += n * n;
    }
    Add(followers, free, pairs, static_cast<double>(map.gameBodyList.size()));
}

// Figures are means per sample, while deaths is passed through as a total. With no samples the
// divisor is 1, which reports zeros instead of dividing by zero.
void Workload::Report(benchmark::State& state, int deaths) const {
    const double n = samples_ > 0 ? samples_ : 1;
    state.counters["followers"] = followers_ / n;
    state.counters["free_items"] = free_ / n;
    state.counters["separation_pairs"] = pairs_ / n;
    state.counters["bodies"] = bodies_ / n;
    state.counters["deaths"] = deaths;
}

}  // namespace bench
