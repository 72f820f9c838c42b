#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>

#include "services/analytics/firebase_manager.h"
#include "services/development.h"

namespace hb {

template <class T, class Read>
T FirebaseManager::ReadRemote(std::string_view name, T fallbackValue, Read read) {
    FirebaseManager* manager = Instance();
    AnalyticsPlatform* p = manager ? manager->platform.Get() : nullptr;
    if (p == nullptr) return fallbackValue;
    try {
        return read(p->GetValue(name));
    } catch (const std::exception& e) {
        Development::Log("FirebaseManager: remote value '" + std::string(name) +
                             "' unreadable, using the fallback: " + e.what(),
                         LogType::Warning);
        return fallbackValue;
    }
}

int FirebaseManager::GetIntValueRemoteConfig(std::string_view name, int fallbackValue) {
    // Narrowed as the platform's 64-bit value is: a remote value past the int range wraps.
    return ReadRemote(name, fallbackValue,
                      [](const ConfigValue& v) { return static_cast<int>(v.LongValue()); });
}

float FirebaseManager::GetFloatValueRemoteConfig(std::string_view name, float fallbackValue) {
    // The number parser takes "nan" and "inf", and a double past the float range narrows to
    // infinity: none of them is a delay or a chance the game can use, so they fall back too.
    return ReadRemote(name, fallbackValue, [](const ConfigValue& v) {
        const double value = v.DoubleValue();
        if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
            throw std::invalid_argument("remote value \"" + v.StringValue() +
                                        "\" is not a finite float");
        }
        return static_cast<float>(value);
    });
}

std::string FirebaseManager::GetStringValueRemoteConfig(std::string_view name,
                                                        std::string_view fallbackValue) {
    return ReadRemote(name, std::string(fallbackValue),
                      [](const ConfigValue& v) { return v.StringValue(); });
}

bool FirebaseManager::GetBoolValueRemoteConfig(std::string_view name, bool fallbackValue) {
    return ReadRemote(name, fallbackValue, [](const ConfigValue& v) { return v.BooleanValue(); });
}

}  // namespace hb
