#include <cstring>

#include <glm/gtc/epsilon.hpp>

#include "engine_fixture.h"

namespace hb::test {
namespace {

class TransformTest : public EngineTest {};

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b) {
    if (glm::all(glm::epsilonEqual(a, b, 1e-4f))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST_F(TransformTest, WorldPlacementComposesThroughParents) {
    Transform& parent = Make("parent").transform();
    parent.localPosition = {10, 0, 0};
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.localScale = glm::vec3(2.0f);
    Transform& child = Make("child", &parent).transform();
    child.localPosition = {0, 0, 1};
    // Yaw 90 turns +Z into +X; scale 2 doubles the offset.
    EXPECT_TRUE(Near(child.position(), {12, 0, 0}));
    EXPECT_TRUE(Near(child.forward(), {1, 0, 0}));
    child.SetPosition({10, 5, 0});
    EXPECT_TRUE(Near(child.position(), {10, 5, 0}));
    EXPECT_TRUE(Near(parent.InverseTransformPoint(child.position()), child.localPosition));
}

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPlacement) {
    Transform& a = Make("a").transform();
    a.localPosition = {5, 0, 0};
    Transform& b = Make("b").transform();
    b.localPosition = {0, 3, 0};
    Transform& item = Make("item").transform();
    item.localPosition = {1, 1, 1};

    item.SetParent(&a, true);
    EXPECT_TRUE(Near(item.position(), {1, 1, 1}));
    EXPECT_TRUE(Near(item.localPosition, {-4, 1, 1}));

    item.SetParent(&b, false);
    EXPECT_TRUE(Near(item.localPosition, {-4, 1, 1}));
    EXPECT_TRUE(Near(item.position(), {-4, 4, 1}));
    EXPECT_EQ(b.childCount(), 1);
    EXPECT_EQ(a.childCount(), 0);

    item.SetParent(nullptr);
    EXPECT_EQ(item.parent(), nullptr);
    EXPECT_TRUE(Near(item.position(), {-4, 4, 1}));
    // Roots are listed again once detached.
    EXPECT_EQ(std::count(scene->roots().begin(), scene->roots().end(), &item.gameObject()), 1);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisablesAndRefusesCycles) {
    SceneObject& hidden = Make("hidden");
    hidden.SetActive(false);
    SceneObject& item = Make("item");
    item.AddComponent<Recorder>(j, "item");
    j.lines.clear();
    item.transform().SetParent(&hidden.transform());
    EXPECT_EQ(j.lines, std::vector<std::string>{"item.OnDisable"});
    EXPECT_FALSE(item.activeInHierarchy());

    hidden.transform().SetParent(&item.transform());  // would make a cycle: ignored
    EXPECT_EQ(hidden.transform().parent(), nullptr);
}

// World values are kept between reads: every kind of write up the chain must show in the
// next read of a grandchild, the values it was made from having been read just before.
TEST_F(TransformTest, KeptWorldValuesFollowWritesAnywhereUpTheChain) {
    Transform& grand = Make("grand").transform();
    Transform& parent = Make("parent", &grand).transform();
    Transform& child = Make("child", &parent).transform();
    child.localPosition = {0, 0, 1};
    EXPECT_TRUE(Near(child.position(), {0, 0, 1}));

    grand.localPosition = {10, 0, 0};  // a field written directly, not through a setter
    EXPECT_TRUE(Near(child.position(), {10, 0, 1}));
    grand.localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    EXPECT_TRUE(Near(child.position(), {11, 0, 0}));
    EXPECT_TRUE(Near(child.forward(), {1, 0, 0}));
    parent.localScale = glm::vec3(3.0f);
    EXPECT_TRUE(Near(child.position(), {13, 0, 0}));
    EXPECT_TRUE(Near(child.lossyScale(), glm::vec3(3.0f)));
    parent.SetPosition({0, 5, 0});  // a world setter on the middle of the chain
    EXPECT_TRUE(Near(child.position(), {3, 5, 0}));

    // The grandparent moves under a new root: with local values kept the subtree follows it.
    Transform& base = Make("base").transform();
    base.localPosition = {0, 100, 0};
    EXPECT_TRUE(Near(child.position(), {3, 5, 0}));
    grand.SetParent(&base, false);
    EXPECT_TRUE(Near(child.position(), {3, 105, 0}));
    EXPECT_TRUE(Near(child.TransformPoint({0, 0, 0}), {3, 105, 0}));
    base.localPosition = {0, 0, 0};
    EXPECT_TRUE(Near(child.position(), {3, 5, 0}));
    // Back to the root keeping the world placement, then the old root moves without it.
    base.localPosition = {0, 100, 0};
    EXPECT_TRUE(Near(child.position(), {3, 105, 0}));
    grand.SetParent(nullptr, true);
    base.localPosition = {0, -50, 0};
    EXPECT_TRUE(Near(child.position(), {3, 105, 0}));
    EXPECT_TRUE(Near(grand.InverseTransformPoint(child.position()),
                     grand.InverseTransformPoint(child.TransformPoint({0, 0, 0}))));

    // A child moved between parents reads from its new chain.
    child.SetParent(&base, false);
    EXPECT_TRUE(Near(child.position(), {0, -50, 1}));

    // Even between two parents that have been rebuilt as often as each other.
    Transform& left = Make("left").transform();
    left.localPosition = {-1, 0, 0};
    Transform& right = Make("right").transform();
    right.localPosition = {1, 0, 0};
    Transform& item = Make("item", &left).transform();
    EXPECT_TRUE(Near(item.TransformPoint({0, 0, 0}), {-1, 0, 0}));
    EXPECT_TRUE(Near(right.TransformPoint({0, 0, 0}), {1, 0, 0}));
    item.SetParent(&right, false);
    EXPECT_TRUE(Near(item.TransformPoint({0, 0, 0}), {1, 0, 0}));
}

// World setters go through the parent's kept inverse, which must follow the chain's changes
// as the world values do, and Translate must land where SetPosition would, to the bit.
TEST_F(TransformTest, WorldSettersUnderAChangingParentLandWhereAsked) {
    Transform& grand = Make("grand").transform();
    Transform& parent = Make("parent", &grand).transform();
    parent.localPosition = {1, 2, 3};
    parent.SetLocalEulerAngles({0, 30, 0});
    Transform& child = Make("child", &parent).transform();
    Transform& twin = Make("twin", &parent).transform();
    const glm::vec3 step(0.25f, 0, -0.5f);
    for (int change = 0; change < 4; ++change) {
        if (change == 1) grand.localPosition = {10, 0, 0};  // written directly
        if (change == 2) parent.localScale = glm::vec3(2.0f);
        if (change == 3) grand.SetLocalEulerAngles({0, 90, 0});
        SCOPED_TRACE(change);
        child.SetPosition({4, 5, 6});
        EXPECT_TRUE(Near(child.position(), {4, 5, 6}));
        twin.localPosition = child.localPosition;
        child.Translate(step);
        twin.SetPosition(twin.position() + step);
        EXPECT_EQ(0, std::memcmp(&child.localPosition, &twin.localPosition, sizeof(glm::vec3)));
        EXPECT_TRUE(Near(child.position(), glm::vec3(4, 5, 6) + step));
    }
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndSiblingIndexMoves) {
    Transform& p = Make("p").transform();
    Transform& c0 = Make("c0", &p).transform();
    Transform& c1 = Make("c1", &p).transform();
    Transform& c2 = Make("c2", &p).transform();
    c2.SetAsFirstSibling();
    EXPECT_EQ(&p.GetChild(0), &c2);
    EXPECT_EQ(&p.GetChild(1), &c0);
    c2.SetAsLastSibling();
    EXPECT_EQ(c2.GetSiblingIndex(), 2);
    EXPECT_EQ(p.Find("c1"), &c1);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    Transform& t = Make("t").transform();
    t.localPosition = {1, 2, 3};
    t.LookAt({1, 2, 10});
    EXPECT_TRUE(Near(t.forward(), {0, 0, 1}));
    t.LookAt({-5, 2, 3});
    EXPECT_TRUE(Near(t.forward(), {-1, 0, 0}));
    EXPECT_TRUE(Near(t.up(), {0, 1, 0}));
}

}  // namespace
}  // namespace hb::test
