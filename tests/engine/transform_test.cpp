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
