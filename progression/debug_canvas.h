#pragma once

#include <string>

#include "engine/handle.h"
#include "framework/singletons/singleton_mono_persistent.h"

namespace hb {

class SceneObject;
class Text;

// The testers' panel: it survives scene loads and offers shortcuts — ads off and on,
// money, every item, winning or losing the running match, the next match, the game's
// interface hidden for clean captures, and a line of debug text.
class DebugCanvas : public SingletonMonoPersistent<DebugCanvas> {
public:
    static constexpr int kMoney = 9999;

    Handle<SceneObject> debugUIPanel;
    Handle<Text> adsToggleText;
    bool uiOff = false;
    Handle<Text> debugText;

    static const char* AdsToggleLabel(bool isPlayAds) {
        return isPlayAds ? "Turn off ads" : "Turn on ads";
    }

    void ShowDebugUI();
    void HideDebugUI();
    void ToggleAds();
    void GetMoney();
    void GetAllItems();
    void WinMatch();
    void LoseMatch();
    void NextMatch();
    void TurnUIOff();
    void ShowDebugString(const std::string& str);

private:
    void EndMatch(bool won);
    void UpdateAdsLabel();
};

}  // namespace hb
