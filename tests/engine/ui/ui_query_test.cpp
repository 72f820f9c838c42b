/*
 * Exercises the calls that find UI elements by name, as a script driving the game would: listing
 * them, getting a point to tap, and typing into a field. The fixture builds two canvases with a
 * mix of active, inactive, disabled and unnamed elements. The tests compare the query results with
 * that tree, then send taps or text through them and look at the click counters and field
 * contents.
 */
#include "engine/ui/ui_query.h"

#include <string>
#include <vector>

#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_fixture.h"

namespace hb::test {
namespace {

class UiQueryTest : public UiTest {
protected:
    // A debug canvas made first but sorted on top, and a victory panel on the main canvas.
    UiQueryTest() {
        // Its order of 100 puts it after the main canvas in the listing although it is made first,
        // so creation order alone would fail the test.
        Canvas& debug = Canvas::Create("debugCanvas", 100);
        MakeButton("winButton", {0, 700}, {200, 100}, debugClicks, &debug.transform());

        RectTransform& panel = Element("victoryPanel", {0, 0}, {800, 1200});
        Text& title =
            scene->CreateObject("title", &panel.transform()).AddComponent<Text>("VICTORY");
        title.GetComponent<RectTransform>()->SetAnchoredPosition({0, 400});
        collect = &MakeButton("collectButton", {-200, -400}, {300, 120}, collectClicks,
                              &panel.transform());
        video =
            &MakeButton("videoButton", {200, -400}, {300, 120}, videoClicks, &panel.transform());
        video->SetInteractable(false);
        Element("lockedHint", {0, 0}, {10, 10}, &panel.transform()).gameObject().SetActive(false);
        // An empty name keeps the group itself out of the listing, while the input field below it
        // must still be found.
        RectTransform& group = Element("", {0, 0}, {10, 10}, &panel.transform());
        name = &Panel("nameInput", {0, 0}, {600, 100}, &group.transform())
                    .gameObject()
                    .AddComponent<InputField>();
        // Fills the field without raising its events, so a listener added later hears just what
        // the test types.
        name->SetTextWithoutNotify("Ann");
    }

    std::vector<std::string> Names() {
        std::vector<UiElementInfo> all;
        CollectUiElements(all);
        std::vector<std::string> names;
        for (const UiElementInfo& e : all) names.push_back(e.name);
        return names;
    }

    int debugClicks = 0, collectClicks = 0, videoClicks = 0;
    Button* collect = nullptr;
    Button* video = nullptr;
    InputField* name = nullptr;
};

TEST_F(UiQueryTest, ListsNamedActiveElementsInTreeOrderWithTheirFields) {
    std::vector<UiElementInfo> all;
    CollectUiElements(all);
    std::vector<std::string> names;
    for (const UiElementInfo& e : all) names.push_back(e.name);
    // Inactive elements are left out, unnamed ones too but not their named children.
    EXPECT_EQ(names,
              (std::vector<std::string>{"canvas", "victoryPanel", "title", "collectButton",
                                        "videoButton", "nameInput", "debugCanvas", "winButton"}));
    // Stops the test here on a wrong count, since the fixed indices below would read past the end
    // of a shorter list.
    ASSERT_EQ(all.size(), 8u);
    EXPECT_TRUE(all[2].hasText);
    EXPECT_EQ(all[2].text, "VICTORY");
    EXPECT_FALSE(all[2].isButton);
    EXPECT_TRUE(all[3].isButton);
    EXPECT_TRUE(all[3].interactable);
    EXPECT_FALSE(all[4].interactable);
    EXPECT_FALSE(all[4].hasText);
    EXPECT_EQ(all[5].text, "Ann");
    // Anchored positions are in canvas units, at half scale from the screen's centre (270, 480):
    // -200 becomes -100, giving x 170, and -400 becomes -200, giving y 280.
    EXPECT_NEAR(all[3].center.x, 270 - 100, 1e-3f);
    EXPECT_NEAR(all[3].center.y, 480 - 200, 1e-3f);

    // 200 now exceeds the debug canvas's 100, so the main canvas moves to the end. Hiding the
    // panel also drops everything below it, though those children are still active themselves.
    canvas->sortingOrder = 200;
    canvas->transform().Find("victoryPanel")->gameObject().SetActive(false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"debugCanvas", "winButton", "canvas"}));
}

TEST_F(UiQueryTest, ClickPointTapsTheNamedButton) {
    glm::vec2 at;
    std::string error;
    ASSERT_TRUE(FindClickPoint("collectButton", at, error)) << error;
    Tap(at);
    EXPECT_EQ(collectClicks, 1);

    // A refused lookup returns false and puts the reason in `error`, with the element's name in
    // it.
    EXPECT_FALSE(FindClickPoint("videoButton", at, error));
    EXPECT_NE(error.find("'videoButton' is not interactable"), std::string::npos) << error;
    EXPECT_FALSE(FindClickPoint("lockedHint", at, error));
    EXPECT_NE(error.find("no active UI element named 'lockedHint'"), std::string::npos) << error;
    EXPECT_TRUE(FindClickPoint("title", at, error));  // a plain element can still be tapped
}

TEST_F(UiQueryTest, TypeSetsTheFieldAndEndsTheEdit) {
    std::string ended, error;
    name->onEndEdit.AddListener([&ended](const std::string& t) { ended = t; });
    ASSERT_TRUE(TypeIntoInputField("nameInput", "Rex the Great", error)) << error;
    EXPECT_EQ(name->text(), "Rex the Great");
    EXPECT_EQ(ended, "Rex the Great");
    // The title exists but holds no input field, which is a different failure from the unknown
    // name below.
    EXPECT_FALSE(TypeIntoInputField("title", "x", error));
    EXPECT_NE(error.find("not an input field"), std::string::npos) << error;
    EXPECT_FALSE(TypeIntoInputField("missing", "x", error));
}

}  // namespace
}  // namespace hb::test
