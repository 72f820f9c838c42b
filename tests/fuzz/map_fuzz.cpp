// One map file, read both as a normal map and as the boss map.
#include <cmath>

#include "fuzz_support.h"
#include "match/map_data.h"

namespace {

// The bounds are inclusive on all four sides. A NaN coordinate fails every comparison, so this
// also rejects values that are not numbers.
bool Inside(float x, float z) {
    return x >= hb::MapArea::kMinX && x <= hb::MapArea::kMaxX && z >= hb::MapArea::kMinZ &&
           z <= hb::MapArea::kMaxZ;
}

// What the level builder takes for granted of a map that passed the checks.
void CheckAccepted(const hb::MapData& map, hb::MapRole role) {
    HB_FUZZ_CHECK(map.opponentCDLowerBound > 0 &&
                  map.opponentCDLowerBound <= map.opponentCDUpperBound);
    // Infinity would pass the ordering check above, so the upper bound needs its own test. The
    // lower bound needs none, since it is positive and no larger than a finite number.
    HB_FUZZ_CHECK(std::isfinite(map.opponentCDUpperBound));
    HB_FUZZ_CHECK(0 <= map.accuracyLowest && map.accuracyLowest <= map.accuracyLower &&
                  map.accuracyLower <= map.accuracyUpper && map.accuracyUpper <= 1);
    const int boxCount = static_cast<int>(map.boxes.size());
    for (const hb::MapBoxData& box : map.boxes) {
        HB_FUZZ_CHECK(Inside(static_cast<float>(box.x), static_cast<float>(box.z)));
        HB_FUZZ_CHECK(box.height >= 1 && box.height <= hb::MapArea::kMaxStack);
        // Looking up the ground at a box's own position must give that box's height. Two boxes at
        // one position with heights 1 and 3 would fail here, because a single answer cannot equal
        // both.
        HB_FUZZ_CHECK(map.GroundHeightAt(static_cast<float>(box.x), static_cast<float>(box.z)) ==
                      static_cast<float>(box.height));
    }
    for (size_t i = 0; i < map.fighters.size(); ++i) {
        const hb::MapFighterData& f = map.fighters[i];
        HB_FUZZ_CHECK(Inside(f.x, f.z));
        for (int b : f.boxes) HB_FUZZ_CHECK(b >= 0 && b < boxCount);
        // The index points into the fighter's own box list, not the map's, and -1 is allowed. With
        // an empty list, -1 is the only value that passes. The cast keeps the comparison signed;
        // against an unsigned size, -1 would turn into a huge number and fail.
        HB_FUZZ_CHECK(f.boxIndex >= -1 && f.boxIndex < static_cast<int>(f.boxes.size()));
        HB_FUZZ_CHECK(!f.boss || (role == hb::MapRole::Boss && i == 0));
        if (f.boxes.empty()) HB_FUZZ_CHECK(map.BoxAt(f.x, f.z) < 0);
    }
    if (role == hb::MapRole::Boss) HB_FUZZ_CHECK(!map.fighters.empty() && map.fighters[0].boss);
    for (const hb::MapBombData& bomb : map.bombs) {
        HB_FUZZ_CHECK(Inside(bomb.x, bomb.z));
        HB_FUZZ_CHECK(map.BoxAt(bomb.x, bomb.z) < 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = hb::fuzz::Text(data, size);
    for (hb::MapRole role : {hb::MapRole::Normal, hb::MapRole::Boss}) {
        hb::MapData map;
        // A marker set before parsing: finding it intact after a refusal shows that the parser
        // left the caller's map alone.
        map.name = "untouched";
        std::string error;
        if (hb::ParseMapData(text, "map.json", role, map, error)) {
            HB_FUZZ_CHECK(error.empty());
            CheckAccepted(map, role);
        } else {
            HB_FUZZ_CHECK(map.name == "untouched" && map.boxes.empty());
            HB_FUZZ_CHECK(error.rfind("map.json: ", 0) == 0);
        }
    }
    return 0;
}
