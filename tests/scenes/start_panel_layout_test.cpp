// The start panel's rows on portrait and landscape windows: on screen, and clear of each other.
#include <array>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"
#include "scenes_fixture.h"
#include "services/ads/simulated_ad_service.h"

namespace hb::test {
namespace {

// The controls, the rows a control must not cover, and the strip along the bottom that a
// banner ad takes between stages.
constexpr std::array<const char*, 9> kRows = {
    "playernameInputField", "countryButton", "powerupButton", "shopButton", "tapToPlay",
    "versusCard",           "progressRow",   "moneyGroup",    "adBanner",
};

class StartPanelLayoutTest : public ScenesFixture {
protected:
    ~StartPanelLayoutTest() override { Screen::Set(540, 960); }

    void LoadWithBanner() {
        LoadAt(1, 2);
        // The placeholder banner, shown as the ad service shows it between stages.
        const SimulatedAdService* ads = scene->FindObjectOfType<SimulatedAdService>(true);
        ASSERT_NE(ads, nullptr);
        Transform* banner = ads->transform().Find("adBanner");
        ASSERT_NE(banner, nullptr);
        banner->gameObject().SetActive(true);
        Frames(1);
    }
    std::map<std::string, Rect> Rows() {
        std::map<std::string, Rect> rows;
        for (const char* name : kRows) {
            SceneObject* o = scene->Find(name);
            if (!o || !o->activeInHierarchy()) {
                ADD_FAILURE() << name << " is not shown";
                continue;
            }
            rows[name] = o->GetComponent<RectTransform>()->GetScreenRect();
        }
        return rows;
    }
    // Every row whole on the screen, and no two sharing more than an edge.
    void ExpectApart(const std::string& size) {
        SCOPED_TRACE(size);
        const std::map<std::string, Rect> rows = Rows();
        const float w = static_cast<float>(Screen::width());
        const float h = static_cast<float>(Screen::height());
        for (auto a = rows.begin(); a != rows.end(); ++a) {
            const Rect& r = a->second;
            EXPECT_TRUE(r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= w && r.yMax() <= h)
                << a->first << " leaves the screen";
            for (auto b = std::next(a); b != rows.end(); ++b) {
                const Rect& s = b->second;
                const bool overlap = r.xMin() < s.xMax() && s.xMin() < r.xMax() &&
                                     r.yMin() < s.yMax() && s.yMin() < r.yMax();
                EXPECT_FALSE(overlap) << a->first << " overlaps " << b->first;
            }
        }
    }
};

TEST_F(StartPanelLayoutTest, TheRowsStandApartOnTallAndWideWindows) {
    const std::array<glm::ivec2, 4> sizes = {{{540, 960}, {960, 540}, {1280, 720}, {800, 600}}};
    for (const glm::ivec2 size : sizes) {
        Screen::Set(size.x, size.y);
        LoadWithBanner();
        ExpectApart(std::to_string(size.x) + "x" + std::to_string(size.y));
    }
}

// A window turned wide and back while the panel shows (fullscreen, a resize): the rows move
// apart, then return exactly to the portrait places.
TEST_F(StartPanelLayoutTest, ARotatedWindowRearrangesTheRowsAndPutsThemBack) {
    LoadWithBanner();
    const std::map<std::string, Rect> portrait = Rows();
    Screen::Set(960, 540);
    Frames(1);
    ExpectApart("960x540 after 540x960");
    Screen::Set(540, 960);
    Frames(1);
    const std::map<std::string, Rect> back = Rows();
    for (const auto& [name, rect] : portrait) EXPECT_EQ(back.at(name), rect) << name;
}

}  // namespace
}  // namespace hb::test
