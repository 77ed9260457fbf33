/*
 * Drives the real welcome screen and skin shop on the headless platform to change the profile over
 * and over, announcing each change on stdout before making it. One frame loads the profile, the
 * shop is opened, and then the loop buys a random affordable skin or, when none is affordable,
 * adds a match reward. After each change the balance is compared with the announced one, and the
 * loop ends only on a mismatch or a failed purchase.
 */
#include "app/ProfileChurn.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameScenes.h"
#include "app/Services.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/loop/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "platform/headless/HeadlessPlatform.h"
#include "src/data/GameData.h"
#include "src/data/GameDataManager.h"
#include "src/frontend/DisplayItem.h"
#include "src/frontend/SkinPanelManager.h"
#include "src/frontend/WelcomeUIManager.h"
#include "src/match/MatchResults.h"
#include "src/scenes/WelcomeScene.h"

namespace app {

namespace {

// Straight to the descriptor, no stdio buffer: the line must be out before the change starts, or a
// kill during the change would hide which change it was.
void Say(std::string_view line) {
    // A write may take only part of the line, so the rest is sent again. An interrupted call is
    // retried; another error drops the remainder silently.
    while (!line.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, line.data(), line.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        line.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string Owned(const PlayerData& data) {
    std::string names;
    for (const auto& [name, locked] : data.skinLockState) {
        if (locked) continue;
        if (!names.empty()) names += ',';
        names += name;
    }
    // The dash keeps the field present, so a reader splitting on spaces finds the same columns for
    // a profile with no unlocked skin.
    return names.empty() ? "-" : names;
}

std::string ChangeLine(const char* kind, int before, int after, const std::string& skin) {
    return std::string("change ") + kind + " coins " + std::to_string(before) + " -> " +
           std::to_string(after) + " skin " + skin + "\n";
}

// A skin without a listed cost gives 0, which the purchase loop takes as not for sale.
int Price(const std::string& skin) {
    auto it = GameData::skinCostList.find(skin);
    return it != GameData::skinCostList.end() ? it->second : 0;
}

}  // namespace

int RunProfileChurn(const Options& o) {
    // Declared first and therefore destroyed last, after the engine and the platform.
    RunServices services(o);
    ResetGameState(o, o.seed);
    headless::HeadlessPlatform platform;
    engine::Engine engine(platform);
    RegisterGameScenes(o);
    engine::SceneManager::LoadSceneNow(scenes::kWelcomeSceneName);
    engine.Frame(engine::Time::kDefaultStep);  // the welcome screen's Start loads the profile
    WelcomeUIManager* welcome = WelcomeUIManager::instance;
    if (!welcome || !GameDataManager::playerData) {
        std::fprintf(stderr, "swarm-arena: the welcome screen did not load a profile\n");
        return 1;
    }
    welcome->ShowSkinPanel();
    SkinPanelManager* shop = SkinPanelManager::instance;
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!shop || !shop->buyButton || shop->tiles().empty() || !scene) {
        std::fprintf(stderr, "swarm-arena: the skin shop did not open\n");
        return 1;
    }
    Say("profile coins " + std::to_string(GameData::GetCoins()) + " owned " +
        Owned(*GameDataManager::playerData) + " selected " + GameData::GetSkinName() + "\n");

    // Seeded from the options, so the same seed and starting profile give the same series of
    // changes.
    std::mt19937_64 chance(o.seed);
    std::vector<DisplayItem*> affordable;
    for (;;) {
        const int coins = GameData::GetCoins();
        affordable.clear();
        for (DisplayItem* tile : shop->tiles()) {
            const int price = Price(tile->skinName);
            // With 250 coins, a locked skin costing 250 qualifies and one costing 251 does not.
            // Rebuilt each round, because the last change altered the balance or a lock.
            if (tile->isLocked && price > 0 && price <= coins) affordable.push_back(tile);
        }
        int expected = 0;
        if (!affordable.empty()) {
            DisplayItem* tile = affordable[chance() % affordable.size()];
            expected = coins - Price(tile->skinName);
            Say(ChangeLine("buy", coins, expected, tile->skinName));
            // The same two steps a player takes: pressing the tile picks the skin, then the buy
            // button acts on it. Skipping the press would leave the button without this tile's
            // choice.
            tile->OnPointerDown(engine::PointerEventData{});
            shop->buyButton->onClick.Invoke();
            // The tile and the profile each hold a lock state, and a purchase must have opened
            // both.
            if (tile->isLocked || GameDataManager::playerData->IsLocked(tile->skinName)) {
                std::fprintf(stderr, "swarm-arena: buying %s left it locked\n",
                             tile->skinName.c_str());
                return 1;
            }
        } else {
            // A match's end, alive at a paid place: its whole reward in one change.
            const int place = 1 + static_cast<int>(chance() % GameData::rankRewardCoins.size());
            // The place runs from 1 to the size of the reward table, so it stays within the paid
            // ranks.
            const int reward = MatchResults::Reward(place, false);
            expected = coins + reward;
            Say(ChangeLine("reward", coins, expected, "-"));
            GameData::AddCoins(reward);
        }
        // The watcher trusts the announced numbers; a change that did something else must stop.
        if (GameData::GetCoins() != expected ||
            GameDataManager::playerData->coinsNumber != expected) {
            std::fprintf(stderr, "swarm-arena: the balance is %d, not the announced %d\n",
                         GameData::GetCoins(), expected);
            return 1;
        }
    }
}

}  // namespace app
