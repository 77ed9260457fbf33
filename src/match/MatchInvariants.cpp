#include "src/match/MatchInvariants.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/GameObject.h"
#include "src/body/Body.h"
#include "src/hud/UIManager.h"
#include "src/items/Item.h"
#include "src/match/MapManager.h"

namespace {
bool Finite(const glm::vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
}  // namespace

std::vector<std::string> MatchInvariants::Check(const MapManager& map) {
    std::vector<std::string> broken;
    std::set<const Item*> listed;
    for (const Item* item : map.itemList) {
        if (!listed.insert(item).second) broken.push_back("an Item is listed twice in itemList");
        if (!Finite(item->transform().position()))
            broken.push_back("an Item has a non-finite position");
    }

    // Which living Bodies list each Item.
    std::map<const Item*, int> owners;
    for (const Body* body : map.gameBodyList) {
        if (!Finite(body->transform().position()))
            broken.push_back(body->playerName + " has a non-finite position");
        for (const Item* item : body->ItemList) {
            if (!listed.count(item))
                broken.push_back(body->playerName + " follows an Item the arena does not know");
            ++owners[item];
        }
    }
    for (const Item* item : map.itemList) {
        const Body* body = item->followedBody.get();
        const bool living = body && !body->isDead() &&
                            std::find(map.gameBodyList.begin(), map.gameBodyList.end(), body) !=
                                map.gameBodyList.end();
        if (living && std::count(body->ItemList.begin(), body->ItemList.end(), item) != 1) {
            broken.push_back("an Item follows " + body->playerName +
                             " but is not once in its follower list");
        }
        if (owners[item] > (living ? 1 : 0))
            broken.push_back("an Item is in the follower list of a Body it does not follow");
    }

    // Every Body that left the living list left exactly one death record (until the results
    // panel adds the survivors' records at the end).
    const std::size_t gone =
        static_cast<std::size_t>(map.bodiesCreated()) - map.gameBodyList.size();
    const bool ranked = UIManager::instance && UIManager::instance->matchEnded();
    if (!ranked && map.deathBodyInfo.size() != gone) {
        broken.push_back(std::to_string(map.deathBodyInfo.size()) + " death records for " +
                         std::to_string(gone) + " dead Bodies");
    }
    for (const Body* body : map.gameBodyList) {
        if (body->isDead())
            broken.push_back(body->playerName + " is dead but still in the list of living Bodies");
    }
    return broken;
}
