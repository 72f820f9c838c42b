/*
 * Maps the services' message kinds onto the engine log's three levels, behind one shared flag that
 * silences every kind, errors included.
 */
#include "services/development.h"

#include "engine/log.h"

namespace hb {

void Development::Log(std::string_view s, LogType type) {
    if (!isActiveLog) return;
    switch (type) {
        case LogType::Error:
        case LogType::Exception:
            hb::Log::Error(s);
            return;
        case LogType::Warning:
            hb::Log::Warning(s);
            return;
        case LogType::Log:
            hb::Log::Info(s);
            return;
        case LogType::Assert:
            return;
    }
}

}  // namespace hb
