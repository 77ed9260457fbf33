/*
 * Cross-checks the links between the arena, its Bodies and its Items, and describes each mismatch
 * in a sentence. Check first gathers the arena's Items, then counts how often living Bodies list
 * each one, and compares that with the Body the Item itself follows. It goes on to the death
 * records and ends with CheckCaches, which tests stored indices and slots in both directions.
 * Nothing in the match is changed, and a mismatch does not stop the later checks.
 */
#include "src/match/MatchInvariants.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/GameObject.h"
#include "src/match/Body.h"
#include "src/match/Item.h"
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
        // insert reports false in second when the pointer is already in the set, which means a
        // duplicate.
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
            // Counts list entries, not Bodies: an Item listed twice by one Body also reaches 2.
            ++owners[item];
        }
    }
    for (const Item* item : map.itemList) {
        const Body* body = item->followedBody();
        // Being followed is not enough: the Body must be alive and still in gameBodyList, or no
        // living list may hold the Item.
        const bool living = body && !body->isDead() &&
                            std::find(map.gameBodyList.begin(), map.gameBodyList.end(), body) !=
                                map.gameBodyList.end();
        // A count of 0 means the Body lost the Item, 2 or more that it was added again without
        // being removed.
        if (living && std::count(body->ItemList.begin(), body->ItemList.end(), item) != 1) {
            broken.push_back("an Item follows " + body->playerName +
                             " but is not once in its follower list");
        }
        // Catches what the count above can't: an Item following A and listed once by both A and B
        // passes there, but has 2 owners here where 1 is allowed. If only B lists it, the check
        // above reports it instead.
        if (owners[item] > (living ? 1 : 0))
            broken.push_back("an Item is in the follower list of a Body it does not follow");
    }

    // Every Body that left the living list left exactly one death record (until the results
    // panel adds the survivors' records at the end).
    const std::size_t gone =
        static_cast<std::size_t>(map.bodiesCreated()) - map.gameBodyList.size();
    const bool ranked = map.course.over();
    // Example: 10 Bodies created and 7 still listed call for 3 records. Once the match is over the
    // survivors have records too, so the comparison no longer holds.
    if (!ranked && map.deathBodyInfo.size() != gone) {
        broken.push_back(std::to_string(map.deathBodyInfo.size()) + " death records for " +
                         std::to_string(gone) + " dead Bodies");
    }
    for (const Body* body : map.gameBodyList) {
        if (body->isDead())
            broken.push_back(body->playerName + " is dead but still in the list of living Bodies");
    }
    CheckCaches(map, broken);
    return broken;
}

void MatchInvariants::CheckCaches(const MapManager& map, std::vector<std::string>& broken) {
    // Each cache entry must name the slot of the Item it stands for.
    const std::vector<std::uint32_t>& where = map.itemSlots();
    // A wrong size is reported but the loop still runs, so the lookup in where below has its own
    // bounds check.
    if (where.size() != map.itemList.size()) {
        broken.push_back("the arena keeps " + std::to_string(where.size()) + " Item slots for " +
                         std::to_string(map.itemList.size()) + " Items");
    }
    for (std::size_t i = 0; i < map.itemList.size(); ++i) {
        const Item* item = map.itemList[i];
        if (item->arena() != &map || item->arenaIndex() != i) {
            broken.push_back("the Item at " + std::to_string(i) +
                             " of itemList believes it is at " +
                             std::to_string(item->arenaIndex()));
        }
        if (i < where.size() && where[i] != item->transform().slot())
            broken.push_back("the arena's slot of the Item at " + std::to_string(i) +
                             " is another's");
        // A living Body that an Item believes lists it must list it there.
        const Body* owner = item->listedBody();
        if (owner && !owner->isDead() &&
            std::find(map.gameBodyList.begin(), map.gameBodyList.end(), owner) !=
                map.gameBodyList.end()) {
            const std::size_t k = item->listedIndex();
            // The bound is tested first, since a stale index may lie past the end of a list that
            // has shrunk.
            if (k >= owner->ItemList.size() || owner->ItemList[k] != item) {
                broken.push_back("an Item believes it is follower " + std::to_string(k) + " of " +
                                 owner->playerName + ", which does not list it there");
            }
        }
    }
    // The opposite direction, from list to Item. It finds an entry left behind in A's list after
    // the Item moved to B, which the Item's own, correct index for B would not reveal.
    for (const Body* body : map.gameBodyList) {
        const FollowerList& list = body->ItemList;
        const std::vector<std::uint32_t>& at = body->followerSlots();
        if (at.size() != list.size()) {
            broken.push_back(body->playerName + " keeps " + std::to_string(at.size()) +
                             " follower slots for " + std::to_string(list.size()) + " followers");
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Item* item = list[i];
            if (item->listedBody() != body || item->listedIndex() != i) {
                broken.push_back("follower " + std::to_string(i) + " of " + body->playerName +
                                 " believes it is at " + std::to_string(item->listedIndex()) +
                                 (item->listedBody() == body ? "" : " of another list"));
            }
            // The slot is compared apart from the index, because an entry can hold the right Item
            // while the slot list beside it was not updated.
            if (i < at.size() && at[i] != item->transform().slot()) {
                broken.push_back(body->playerName + "'s slot of follower " + std::to_string(i) +
                                 " is another's");
            }
        }
    }
}
