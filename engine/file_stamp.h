#pragma once

#include <string>

namespace hb {

// The local time as YYYYMMDD-HHMMSS: the stamp of files and records kept aside, so that a
// player or tester can tell when each was set aside, and names sort by age.
std::string LocalFileStamp();

}  // namespace hb
