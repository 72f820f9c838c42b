/*
 * Draws coin flips, shuffled index lists and weighted indices from the engine's generator.
 */
#include <numeric>
#include <vector>

#include "engine/random.h"
#include "framework/utils/my_utils.h"

namespace hb {

bool MyUtils::Random50_50() {
    return Random::Range(0, 2) == 0;
}

std::vector<int> MyUtils::RandomIndexArray(int length) {
    std::vector<int> remaining(length > 0 ? length : 0);
    std::iota(remaining.begin(), remaining.end(), 0);
    std::vector<int> order;
    order.reserve(remaining.size());
    while (!remaining.empty()) {
        // Picking from a shrinking pool uses each index exactly once, with no redraws.
        const int pick = Random::Range(0, static_cast<int>(remaining.size()));
        order.push_back(remaining[pick]);
        remaining.erase(remaining.begin() + pick);
    }
    return order;
}

int MyUtils::RandomIndexWithArrayRate(const std::vector<int>& rates) {
    if (rates.empty()) return 0;
    const int total = std::accumulate(rates.begin(), rates.end(), 0);
    // No positive weight leaves nothing to draw from: the first index, as with no weights.
    if (total <= 0) return 0;
    // Weights 1, 3 and 6 draw from 1 to 10: 1 picks index 0, 2 to 4 index 1, the rest index 2.
    // Starting at 1 keeps a leading zero weight from being picked.
    const int draw = Random::Range(1, total + 1);
    int running = 0;
    for (size_t i = 0; i < rates.size(); ++i) {
        running += rates[i];
        if (running >= draw) return static_cast<int>(i);
    }
    return static_cast<int>(rates.size()) - 1;
}

}  // namespace hb
