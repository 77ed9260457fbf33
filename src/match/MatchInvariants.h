#pragma once

#include <string>
#include <vector>

class MapManager;

// Rules that hold after every frame of a match; each broken one comes back as a sentence.
class MatchInvariants {
public:
    static std::vector<std::string> Check(const MapManager& map);
    // The side caches (the arena's and each living Body's position lists, each Item's index in
    // both lists) against the objects they mirror; part of Check.
    static void CheckCaches(const MapManager& map, std::vector<std::string>& broken);
};
