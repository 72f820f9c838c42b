#include "scenes/shared/pause_menu.h"

#include <string>

#include "engine/input.h"
#include "engine/preference_store.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/gui/gui_manager_base.h"
#include "framework/sound/sound_manager.h"
#include "scenes/shared/ui_build.h"
#include "scenes/shared/ui_palette.h"

namespace hb {
namespace {

// Over the match panels and the pause button, under the debug panel and the ad overlay.
constexpr int kPauseCanvasOrder = 800;
constexpr int kPauseButtonOrder = 20;
constexpr Color kButton = Color::FromBytes(90, 96, 130);
constexpr float kSlideInSeconds = 0.35f;
constexpr float kSlideOutSeconds = 0.25f;

const char* OnOff(bool on) {
    return on ? "On" : "Off";
}

bool MusicOn() {
    if (SoundManagerBase* sound = SoundManagerBase::Instance()) return sound->isMusicOn;
    return Prefs::GetInt(SoundManagerBase::KEY_USER_MUSIC, 1) == 1;
}

bool SoundOn() {
    if (SoundManagerBase* sound = SoundManagerBase::Instance()) return sound->isSoundOn;
    return Prefs::GetInt(SoundManagerBase::KEY_USER_SOUND, 1) == 1;
}

// Without a sound manager there is nothing to mute, but the choice is still the player's.
void FlipStoredSwitch(std::string_view key) {
    Prefs::SetInt(key, Prefs::GetInt(key, 1) == 1 ? 0 : 1);
    Prefs::Save();
}

void Act(Handle<PauseMenuHandler> owner, void (PauseMenuHandler::*action)()) {
    if (PauseMenuHandler* h = owner.Get()) (h->*action)();
}

// The card drops in from above, slowing as it lands, and leaves the same way, speeding up.
// The curves give the share of a screen's height the card is away from its rest.
AnimationCurve SlideCurve(float seconds, bool arriving) {
    constexpr int kKeys = 12;
    AnimationCurve curve;
    for (int i = 0; i <= kKeys; ++i) {
        const float u = static_cast<float>(i) / kKeys;
        const float away = arriving ? (1.0f - u) * (1.0f - u) * (1.0f - u) : u * u * u;
        curve.AddKey(u * seconds, away);
    }
    return curve;
}

SceneObject& BuildCard(Transform* parent, Handle<PauseMenuHandler> owner) {
    using namespace palette;
    SceneObject& root = Scene::Current().CreateObject("PauseMenu", parent);
    PauseMenu& menu = root.AddComponent<PauseMenu>();
    // The card's canvas comes first: the handler slides the children of the first canvas it
    // finds, and the shade beneath stays put on its own.
    Canvas& canvas = Canvas::Create("PauseCanvas", kPauseCanvasOrder);
    canvas.transform().SetParent(&root.transform(), false);
    Transform* top = &canvas.transform();
    Canvas& under = Canvas::Create("PauseShadeCanvas", kPauseCanvasOrder - 1);
    under.transform().SetParent(&root.transform(), false);
    menu.shade = under.gameObject();

    // The shade takes every press around the card, so the match beneath sees none, also
    // while the card is still on its way.
    RectTransform& shade = UiFill("pauseShade", &under.transform());
    shade.gameObject().AddComponent<Image>("", kShade).raycastTarget = true;
    Image& card = UiBlocker("pauseCard", top, {{0.5f, 0.5f}, {0, 0}, {780, 1120}}, "panel", kCard);
    Transform* body = &card.transform();
    UiText("pauseTitle", body, {{0.5f, 1.0f}, {0, -40}, {700, 110}}, "PAUSED", 84, kGold);

    struct Row {
        const char* name;
        std::string label;
        Color color;
        void (PauseMenuHandler::*action)();
    };
    const Row rows[] = {
        {"pauseResume", "Resume", kGreen, &PauseMenuHandler::Resume},
        {"pauseMusic", "", kButton, &PauseMenuHandler::ToggleMusic},
        {"pauseSound", "", kButton, &PauseMenuHandler::ToggleSound},
        {"pauseFullscreen", "Fullscreen", kButton, &PauseMenuHandler::RequestFullscreen},
        {"pauseQuit", "Quit", kRed, &PauseMenuHandler::RequestQuit},
    };
    float y = -190.0f;
    for (const Row& row : rows) {
        Button& button =
            UiButton(row.name, body, {{0.5f, 1.0f}, {0, y}, {640, 140}}, row.label, row.color);
        // The click after the action: it then sounds out of the pause, and not at all once
        // the sound is switched off.
        button.onClick.AddListener([owner, action = row.action] {
            Act(owner, action);
            SoundManager::Play_btnClick();
        });
        Text* label = button.transform().GetChild(0).GetComponent<Text>();
        if (std::string(row.name) == "pauseMusic") menu.musicLabel = label;
        if (std::string(row.name) == "pauseSound") menu.soundLabel = label;
        y -= 176.0f;
    }
    menu.RefreshLabels();
    return root;
}

}  // namespace

void PauseMenu::OnBeginShowing() {
    if (SceneObject* s = shade.Get()) s->SetActive(true);
    RefreshLabels();
}

void PauseMenu::OnBeginHidding() {
    if (SceneObject* s = shade.Get()) s->SetActive(false);
}

void PauseMenu::RefreshLabels() {
    if (Text* t = musicLabel.Get()) t->text = std::string("Music: ") + OnOff(MusicOn());
    if (Text* t = soundLabel.Get()) t->text = std::string("Sound: ") + OnOff(SoundOn());
}

PauseMenuHandler* PauseMenuHandler::Find() {
    GUIManagerBase* manager = GUIManagerBase::Instance();
    return manager ? manager->GetHandler<PauseMenuHandler>(GUIName::UIPauseHandler) : nullptr;
}

void PauseMenuHandler::Pause() {
    if (paused_) return;
    paused_ = true;
    savedScale_ = Time::timeScale();
    Time::SetTimeScale(0.0f);
    HoldAudio();
    if (GUIManagerBase* manager = GUIManagerBase::Instance()) {
        manager->ShowGUI(GUIName::UIPauseHandler);
    }
}

void PauseMenuHandler::Resume() {
    if (!paused_) return;
    paused_ = false;
    Time::SetTimeScale(savedScale_);
    ReleaseAudio();
    if (GUIManagerBase* manager = GUIManagerBase::Instance()) {
        manager->HideGUI(GUIName::UIPauseHandler);
    }
}

void PauseMenuHandler::ToggleMusic() {
    SoundManagerBase* sound = SoundManagerBase::Instance();
    if (!sound) {
        FlipStoredSwitch(SoundManagerBase::KEY_USER_MUSIC);
    } else {
        sound->onOffMusic();
        // The switch's own fade runs in game time, which the pause holds: set the level now.
        const float saved[] = {sound->vol1, sound->vol2, sound->vol3};
        for (int ch = SoundManagerBase::CHANNEL_MUSIC_1; ch <= SoundManagerBase::CHANNEL_MUSIC_3;
             ++ch) {
            if (AudioSource* source = sound->getChannel(ch)) {
                source->SetVolume(sound->isMusicOn ? saved[ch] : 0.0f);
            }
        }
    }
    if (PauseMenu* menu = GetGUI<PauseMenu>()) menu->RefreshLabels();
}

void PauseMenuHandler::ToggleSound() {
    SoundManagerBase* sound = SoundManagerBase::Instance();
    if (!sound) {
        FlipStoredSwitch(SoundManagerBase::KEY_USER_SOUND);
    } else {
        sound->onOffSound();
        // A held effect would otherwise sound again on resume.
        if (!sound->isSoundOn) {
            for (int ch = SoundManagerBase::CHANNEL_SFX_1; ch <= SoundManagerBase::CHANNEL_SFX_7;
                 ++ch) {
                if (AudioSource* source = sound->getChannel(ch)) source->Stop();
            }
        }
    }
    if (PauseMenu* menu = GetGUI<PauseMenu>()) menu->RefreshLabels();
}

bool PauseMenuHandler::TakeFullscreenRequest() {
    const bool requested = fullscreenRequested_;
    fullscreenRequested_ = false;
    return requested;
}

void PauseMenuHandler::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // Escape in a text field ends the edit instead.
    if (EventSystem* events = EventSystem::current(); events && events->focusedField()) return;
    if (paused_) {
        Resume();
    } else {
        Pause();
    }
}

// The slow motion counts real seconds, so it can end during the pause and set its own scale:
// that scale becomes the one to come back to, and the match stays held.
void PauseMenuHandler::LateUpdate() {
    if (!paused_ || Time::timeScale() == 0.0f) return;
    savedScale_ = Time::timeScale();
    Time::SetTimeScale(0.0f);
}

void PauseMenuHandler::OnDestroy() {
    if (paused_) Time::SetTimeScale(savedScale_);
    paused_ = false;
}

void PauseMenuHandler::HoldAudio() {
    held_.clear();
    SoundManagerBase* sound = SoundManagerBase::Instance();
    if (!sound) return;
    for (const Handle<AudioSource>& channel : sound->channels) {
        AudioSource* source = channel.Get();
        if (source && source->isPlaying()) {
            source->Pause();
            held_.push_back(channel);
        }
    }
}

void PauseMenuHandler::ReleaseAudio() {
    for (const Handle<AudioSource>& channel : held_) {
        if (AudioSource* source = channel.Get()) source->UnPause();
    }
    held_.clear();
}

void BuildPauseMenu(Scene& scene) {
    GUIManagerBase* manager = GUIManagerBase::Instance();
    if (!manager) {
        SceneObject& holder = scene.CreateObject("GUIManager");
        manager = &holder.AddComponent<GUIManager>();
    }
    SceneObject& object = scene.CreateObject("PauseMenuHandler");
    PauseMenuHandler& handler = object.AddComponent<PauseMenuHandler>();
    handler.guiName = "PauseMenu";
    // The slides run in real time: the game's clock stands still while the menu is open.
    handler.guiAnimType = GUIAnimationType::Scripting;
    handler.useUnscaledTime = true;
    handler.showAnim = GUIAnimShowHide::MoveVertical;
    handler.hideAnim = GUIAnimShowHide::MoveVertical;
    handler.showCurve = SlideCurve(kSlideInSeconds, true);
    handler.hideCurve = SlideCurve(kSlideOutSeconds, false);
    Handle<PauseMenuHandler> owner(handler);
    handler.panelTemplate = {"PauseMenu", [owner](Transform* parent) -> SceneObject& {
                                 return BuildCard(parent, owner);
                             }};
    if (manager->listHandler.size() <= static_cast<size_t>(GUIName::UIPauseHandler)) {
        manager->listHandler.resize(GUIName::UIPauseHandler + 1);
    }
    manager->listHandler[GUIName::UIPauseHandler] = &handler;

    Canvas& canvas = Canvas::Create("PauseButtonCanvas", kPauseButtonOrder);
    // Top right: the debug corner takes the top left and the money pill the top centre.
    Button& button = UiButton("pauseButton", &canvas.transform(),
                              {{1.0f, 1.0f}, {-28, -28}, {120, 120}}, "II", kButton);
    button.onClick.AddListener([owner] {
        Act(owner, &PauseMenuHandler::Pause);
        SoundManager::Play_btnClick();
    });
}

}  // namespace hb
