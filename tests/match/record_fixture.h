#pragma once

#include "engine/engine_fixture.h"
#include "engine/preference_store.h"
#include "engine/random.h"
#include "record/g_system.h"

namespace hb::test {

// A fresh scene, an empty in-memory preference store, a seeded generator and no live record.
class RecordTest : public EngineTest {
protected:
    RecordTest() {
        Prefs::Install(&store);
        Random::InitState(20240611);
        GSystem::userData.reset();
    }
    ~RecordTest() override {
        scene.reset();
        GSystem::userData.reset();
        Prefs::Install(nullptr);
    }

    MemoryPreferenceStore store;
};

}  // namespace hb::test
