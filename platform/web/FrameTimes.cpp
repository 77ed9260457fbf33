#include "platform/web/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace web {

FrameTimes::Summary FrameTimes::Summarise() const {
    Summary s;
    s.count = samples_.size();
    if (samples_.empty()) return s;
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest sample at or above the given share of all samples.
    const auto rank = [&](double share) {
        const auto index =
            static_cast<std::size_t>(std::ceil(share * static_cast<double>(s.count)));
        return sorted[std::clamp<std::size_t>(index, 1, s.count) - 1];
    };
    s.median = rank(0.5);
    s.p99 = rank(0.99);
    s.max = sorted.back();
    s.over4ms = static_cast<std::size_t>(sorted.end() -
                                         std::upper_bound(sorted.begin(), sorted.end(), 4.0));
    return s;
}

}  // namespace web
