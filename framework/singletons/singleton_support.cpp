#include "framework/singletons/singleton_support.h"

#include <string>

#include "engine/log.h"

namespace hb::singleton_detail {

void LogMissing(std::string_view typeName) {
    Log::Info("Don't have " + std::string(typeName) + " on Scene");
}

void LogMoreThanOne(std::string_view typeName) {
    Log::Error("There is more than one " + std::string(typeName) + " in the scene.");
}

}  // namespace hb::singleton_detail
