#pragma once

#include <string>

namespace hb {

// What the testers' `set` commands change. Each returns false with the reason
// in `error` when the change cannot be made, and then changes nothing.

// Sets the field at the dotted path of the live progress record (through the record's JSON
// form, so every field can be reached), checks the result as a loaded record is checked, and
// saves it as the game does. The value is JSON; a bare word that is not JSON is a string.
bool SetRecordField(const std::string& path, const std::string& value, std::string& error);

// Stores the value under the key of the preference store: as an int when it reads as one,
// else as a float, else as the text itself.
void SetPreference(const std::string& key, const std::string& value);

}  // namespace hb
