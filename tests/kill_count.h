#pragma once

#include <cstdlib>
#include <string>

namespace hb::test {

// How many kills a crash test makes: the environment variable `name` when it holds a positive
// number, else `fallback`. Long runs by hand raise it; the suite keeps the fallback.
inline int KillCount(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value <= 0 || value > 1000000) return fallback;
    return static_cast<int>(value);
}

}  // namespace hb::test
