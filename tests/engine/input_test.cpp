/*
 * Drives the static input state the way a game loop would: events are queued, BeginFrame turns
 * them into that frame's snapshot, and the queries read it. Down and Up last for one snapshot,
 * while the held state stays until a release arrives. The state is shared between tests, so each
 * begins with Reset.
 */
#include "engine/input.h"

#include <gtest/gtest.h>

namespace hb::test {
namespace {

TEST(Input, EventsBecomeOneSnapshotPerFrame) {
    Input::Reset();
    Input::QueuePress({10, 20});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_TRUE(Input::GetMouseButton());
    EXPECT_FALSE(Input::GetMouseButtonUp());
    EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 20));

    Input::QueueMove({30, 40});
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown());
    EXPECT_TRUE(Input::GetMouseButton());
    EXPECT_EQ(Input::mousePosition(), glm::vec2(30, 40));

    Input::QueueRelease();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp());
    EXPECT_FALSE(Input::GetMouseButton());
    // No new event is queued here, so the Up flag has to clear through BeginFrame alone.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp());
}

TEST(Input, PressAndReleaseWithinOneFrameBothShow) {
    Input::Reset();
    Input::QueuePress({1, 1});
    Input::QueueRelease();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_TRUE(Input::GetMouseButtonUp());
    EXPECT_FALSE(Input::GetMouseButton());
}

TEST(Input, KeysAreDownForOneFrameAndNamed) {
    Input::Reset();
    Input::QueueKeyDown(KeyCode::Space);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Input::QueueKeyUp(KeyCode::Space);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));

    EXPECT_EQ(KeyFromName("q"), KeyCode::Q);
    EXPECT_EQ(KeyFromName("f12"), KeyCode::F12);
    EXPECT_EQ(KeyFromName("escape"), KeyCode::Escape);
    // Unknown names and upper case both give nullopt, so callers must handle a missing key.
    EXPECT_EQ(KeyFromName("f13"), std::nullopt);
    EXPECT_EQ(KeyFromName("Q"), std::nullopt);
}

}  // namespace
}  // namespace hb::test
