#pragma once

#include <array>
#include <string_view>

#include "battle/fighter.h"

namespace hb {

// The boss of the fourth stage: a fighter with its own sword-and-shield moves that floats at
// the height it was placed at. The `boss` flag (reach, blow threshold, fall choice) is the
// template's to set; the fall counting three green fighters follows from the type itself.
class Boss : public Fighter {
public:
    std::array<std::string_view, 3> bossMoves = {"SwordAndShieldSlash", "SwordAndShieldSlash2",
                                                 "Punch"};

    void PlayRandomMove() override;

protected:
    void Start() override;
    // No gravity and no snapping to the ground or a box top: the boss keeps its own height
    // wherever it walks.
    void Update() override {}
};

}  // namespace hb
