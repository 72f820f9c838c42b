/*
 * Words the reports of the singleton bases, from a log line to a fatal stop.
 */
#include "framework/singletons/singleton_support.h"

#include <string>

#include "engine/fatal.h"
#include "engine/log.h"

namespace hb::singleton_detail {

// Logged before the search, so it appears even when an instance is then adopted.
void LogMissing(std::string_view typeName) {
    Log::Info("Don't have " + std::string(typeName) + " on Scene");
}

// Must not return: Required() dereferences its pointer right after this call.
void FailMissing(std::string_view typeName, std::string_view builtBy) {
    Fatal(std::string(typeName) + " is missing: no " + std::string(typeName) +
          " is registered in this scene. " + std::string(builtBy) +
          " makes it; build the scene with it (or add the component in the test's scene).");
}

void LogMoreThanOne(std::string_view typeName) {
    Log::Error("There is more than one " + std::string(typeName) + " in the scene.");
}

}  // namespace hb::singleton_detail
