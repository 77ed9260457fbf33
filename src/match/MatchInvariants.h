#pragma once

#include <string>
#include <vector>

class MapManager;

// Rules that hold after every frame of a match; each broken one comes back as a sentence.
class MatchInvariants {
public:
    static std::vector<std::string> Check(const MapManager& map);
};
