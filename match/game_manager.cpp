/*
 * Sets up the match when the scene starts and keeps its small interface in step with the stored
 * record. Awake registers the controller as the current match view, then Start fits the camera and
 * prepares the recorded stage. The update methods redraw from the record or the score passed in,
 * and skip interface pieces the scene lacks.
 */
#include "match/game_manager.h"

#include <string>
#include <string_view>

#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "record/g_system.h"

namespace hb {

// The battle and the screens between matches ask for the match through the view; a scene
// without one must name the same controller and builder either way.
static_assert(std::string_view(GameManager::kTypeName) == MatchView::kTypeName &&
              std::string_view(GameManager::kBuiltBy) == MatchView::kBuiltBy);

void GameManager::Show(const Handle<SceneObject>& object, bool show) {
    if (SceneObject* o = object.Get()) o->SetActive(show);
}

void GameManager::Awake() {
    SingletonMono::Awake();
    // A second instance must not take over the view from the one already registered.
    if (Instance() == this) SetCurrent(*this, *this);
}

void GameManager::Start() {
    FitScreenSize();
    const UserData& record = GSystem::Record();
    const int level = record.level;
    const int stage = record.stage;
    PrepareLevel(level, stage);
    // The very first stage of a new player skips the start panel.
    if (level == 1 && stage == 1) StartLevel(1, 1);
}

void GameManager::FitScreenSize() {
    // Height over width: 1536 by 2048 gives 1.33 and the 58 degree view, 1080 by 2400 gives 2.22
    // and 75. Ratios between the limits keep the camera's own setting.
    const float r = static_cast<float>(Screen::height()) / static_cast<float>(Screen::width());
    if (Camera* camera = Camera::main()) {
        if (r < 1.337f) {
            camera->fieldOfView = 58.0f;
        } else if (r > 2.0f) {
            camera->fieldOfView = 75.0f;
        }
    }
    // The identity panel floats over the opponent's head.
    Camera* camera = Camera::main();
    RectTransform* panel =
        refs.opponentIDPanel ? refs.opponentIDPanel->GetComponent<RectTransform>() : nullptr;
    if (camera && panel && refs.opponentTransf) {
        // Must follow the field of view change, which alters where the head lands on screen.
        glm::vec3 p = camera->WorldToScreenPoint(refs.opponentTransf->position());
        p.y += static_cast<float>(Screen::height()) / 20.0f;
        panel->SetPosition({p.x, p.y, 0.0f});
    }
}

bool GameManager::IsPointerOverUIObject() {
    return EventSystem::IsPointerOverUIObject();
}

void GameManager::HideStartPanels() {
    Show(refs.startupPanel, false);
    Show(refs.dragToAimPanel, false);
}

void GameManager::UpdateProgressUI() {
    const int s = GSystem::Record().stage;
    for (int i = 0; i < static_cast<int>(refs.progressTransfs.size()); ++i) {
        // Lights one marker for each stage before the current one: none at stage 1, markers 0 and
        // 1 at stage 3.
        Show(refs.progressTransfs[i], i <= s - 2);
    }
}

void GameManager::UpdateScoreBoard(ColorCode color, int score) {
    // Grey belongs to no side, so it has no entry in the score arrays.
    if (!IsSide(color)) return;
    RectTransform* background = refs.scoreBG[SideIndex(color)].Get();
    Transform* row = refs.scoreTransfs[SideIndex(color)].Get();
    Transform* redRow = refs.scoreTransfs[0].Get();
    if (!background || !row || !redRow) return;
    // The background grows with the score: 3 points make it 295 wide.
    background->SetSizeDelta({25.0f * static_cast<float>(score) + 220.0f, 40.0f});
    const auto& markers = row->children();
    const int n = static_cast<int>(redRow->children().size());
    // The red row's length limits both sides, and the row's own length guards against a shorter
    // one.
    for (int i = 0; i < n && i < static_cast<int>(markers.size()); ++i) {
        markers[i]->gameObject().SetActive(i < score);
    }
}

void GameManager::UpdateMoneyText() {
    if (Text* text = refs.moneyText.Get()) text->text = std::to_string(GSystem::Record().Money());
}

}  // namespace hb
