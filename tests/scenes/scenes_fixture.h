#pragma once

#include <string>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>

#include "engine/input.h"
#include "engine/resources.h"
#include "engine/scene_registry.h"
#include "engine/ui/ui_query.h"
#include "match/record_fixture.h"
#include "record/g_system.h"
#include "scenes/scene_catalog.h"

namespace hb::test {

// A test that plays the game's real scenes, built from the shipped assets.
class ScenesFixture : public RecordTest {
protected:
    ScenesFixture() {
        Resources::SetRoots({HB_TEST_ASSETS});
        RegisterScenes();
    }
    ~ScenesFixture() override {
        scene.reset();
        Resources::SetRoots({});
        SceneRegistry::Clear();
    }
    // The gameplay scene on a stage, as a record saved there would start it.
    void LoadAt(int level, int stage) {
        GSystem::userData.emplace();
        GSystem::userData->level = level;
        GSystem::userData->stage = stage;
        GSystem::SaveUserData();
        GSystem::userData.reset();
        ASSERT_TRUE(scene->LoadScene("Gameplay1"));
        Frames(2);
    }
    void TapAt(glm::vec2 p) {
        Input::QueuePress(p);
        Frames(1);
        Input::QueueRelease(p);
        Frames(1);
    }
    glm::vec2 CentreOf(const std::string& name) {
        UiElementInfo info;
        EXPECT_TRUE(FindUiElement(name, info)) << name;
        return info.center;
    }
};

}  // namespace hb::test
