/*
 * Sets isInitial once the coroutine resumes from EndOfFrame; no tables load here.
 */
#include "framework/config/config_manager_base.h"

namespace hb {

Routine ConfigManagerBase::InitConfig() {
    co_await EndOfFrame();
    isInitial = true;
}

}  // namespace hb
