#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/analytics/firebase_manager.h"
#include "services/development.h"

namespace hb {
namespace {

AnalyticsPlatform* Platform() {
    FirebaseManager* manager = FirebaseManager::Instance();
    return manager ? manager->platform.Get() : nullptr;
}

void Send(std::string_view eventName, std::span<const EventParameter> para) {
    AnalyticsPlatform* platform = Platform();
    if (platform == nullptr) return;
    try {
        platform->LogEvent(eventName, para);
    } catch (const std::exception& e) {
        Development::Log(std::string("FirebaseManager: event '") + std::string(eventName) +
                             "' not logged: " + e.what(),
                         LogType::Error);
    }
}

// A floating-point parameter must be a number the platform can store: NaN and the
// infinities have no place in an event, so converting one is a wrong cast.
double Finite(double d) {
    if (!std::isfinite(d)) throw std::domain_error("not a finite number: " + std::to_string(d));
    return d;
}

struct ToParameterValue {
    decltype(EventParameter::value) operator()(std::monostate) const { return std::string(); }
    // A bool is a text parameter in its text form, capitalised as the studio's platform
    // writes it (and as the start-up's own log lines do).
    decltype(EventParameter::value) operator()(bool b) const {
        return std::string(b ? "True" : "False");
    }
    decltype(EventParameter::value) operator()(int32_t i) const { return std::to_string(i); }
    decltype(EventParameter::value) operator()(int64_t i) const { return i; }
    decltype(EventParameter::value) operator()(float f) const {
        return Finite(static_cast<double>(f));
    }
    decltype(EventParameter::value) operator()(double d) const { return Finite(d); }
    decltype(EventParameter::value) operator()(const std::string& s) const { return s; }
};

}  // namespace

std::string FirebaseManager::ValidateFirebaseName(std::string_view inputStr) {
    std::string out(inputStr);
    for (char& c : out) {
        if (c == ' ' || c == '-') c = '_';
    }
    return out;
}

void FirebaseManager::LogEvent(std::string_view eventName) {
    Send(eventName, {});
}

void FirebaseManager::LogEvent(std::string_view eventName, std::span<const EventParameter> para) {
    Send(eventName, para);
}

void FirebaseManager::LogEvent(std::string_view eventName, const EventMap* para) {
    const std::string name = ValidateFirebaseName(eventName);
    if (para == nullptr || para->empty()) {
        Send(name, {});
        return;
    }
    std::vector<EventParameter> parameters;
    parameters.reserve(para->size());
    for (const auto& [key, value] : *para) {
        if (std::holds_alternative<std::monostate>(value)) continue;
        // One entry that cannot be converted is left out; the event still goes.
        try {
            parameters.push_back(
                {ValidateFirebaseName(key), std::visit(ToParameterValue{}, value)});
        } catch (const std::exception& e) {
            Development::Log(std::string("Wrong cast must fix! Error : ") + e.what(),
                             LogType::Error);
        }
    }
    Send(name, parameters);
}

void FirebaseManager::SetUserProperty(
    const std::pair<std::optional<std::string>, std::optional<std::string>>& pair) {
    if (!pair.first || !pair.second) {
        Development::Log(std::string("FirebaseManager: user property not set: the ") +
                             (pair.first ? "value" : "key") + " is missing",
                         LogType::Error);
        return;
    }
    if (AnalyticsPlatform* platform = Platform())
        platform->SetUserProperty(*pair.first, *pair.second);
}

}  // namespace hb
