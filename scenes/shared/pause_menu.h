#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/handle.h"
#include "framework/gui/gui_base.h"
#include "framework/gui/gui_handler_base.h"

namespace hb {

class Scene;
class SceneObject;
class Text;

// The pause card's script: keeps the switch labels in step with the sound manager.
class PauseMenu : public GUIBase {
public:
    Handle<Text> musicLabel;
    Handle<Text> soundLabel;
    // The shade under the card: it takes presses while the menu is up, and goes as soon as
    // the menu begins to close, when the match runs again under the card sliding away.
    Handle<SceneObject> shade;

    void OnBeginShowing() override;
    void OnBeginHidding() override;
    void RefreshLabels();
};

// Pauses the match under its card: game time stops (and with it every routine waiting in game
// time), the playing channels hold where they are, and the time scale that was set before comes
// back on resume, whoever set it. Escape (or the back button) opens and closes it; the window
// and the session read the fullscreen and quit requests after each frame.
class PauseMenuHandler : public GUIHandlerBase {
public:
    bool quitRequested = false;

    // The handler of the scene being played, or nullptr where there is no pause menu.
    static PauseMenuHandler* Find();

    bool paused() const { return paused_; }
    void Pause();
    void Resume();
    void ToggleMusic();
    void ToggleSound();
    void RequestFullscreen() { fullscreenRequested_ = true; }
    void RequestQuit() { quitRequested = true; }
    // True once per press of the Fullscreen button.
    bool TakeFullscreenRequest();

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "PauseMenuHandler"; }

private:
    bool paused_ = false;
    bool fullscreenRequested_ = false;
    float savedScale_ = 1.0f;
    // The channels that were playing when the pause began, to resume exactly those.
    std::vector<Handle<AudioSource>> held_;

    void HoldAudio();
    void ReleaseAudio();
};

// The pause button in the top-right corner and the handler that opens the card, registered with
// the GUI manager (created when the scene is the first to need one).
void BuildPauseMenu(Scene& scene);

}  // namespace hb
