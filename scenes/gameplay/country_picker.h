#pragma once

namespace hb {

class GeoCountry;
class Transform;

// While the player's country is unknown (no look-up has found one), a button beside the name
// input opens a card of every flag of the list; the flag picked becomes the player's country,
// stored in the record as a looked-up one is, and the button goes.
void BuildCountryPicker(GeoCountry& geo, Transform& startPanel);

}  // namespace hb
