#pragma once

#include <string>

#include "framework/singletons/singleton_mono.h"

namespace hb {

// Holds the last line debug code logged for the panel; it draws nothing.
class DebugGUI : public SingletonMono<DebugGUI> {
public:
    std::string log;

    static void Log(const std::string& value) {
        if (DebugGUI* instance = Instance()) instance->log = value;
    }
};

}  // namespace hb
