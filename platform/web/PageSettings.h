#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace web {

// What the page's address may ask for: "?seed=7&matchSeconds=5&software=1". Unknown or bad
// values are logged and left at their defaults.
struct PageSettings {
    std::uint64_t seed = 1;
    std::optional<float> matchSeconds;  // a shorter match clock, for tests and measurements
    bool software = false;              // SDL's software renderer on a 2D canvas

    static PageSettings FromQuery(std::string_view query);
};

}  // namespace web
