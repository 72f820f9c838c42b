#pragma once

#include <string>

#include "framework/gui/gui_base.h"
#include "framework/gui/gui_handler_base.h"

namespace hb {

// The panels and handlers of this game's three ids (GUIName). They add nothing to the
// framework's own behaviour: each forwards to its base, so a panel made for one of the ids
// shows and hides exactly as any framework panel does. The game's screens themselves are
// driven by their own managers, not through these.
class UIGamePlay : public GUIBase {
public:
    bool Show(const GUIParameter& parameter) override { return GUIBase::Show(parameter); }
    void Hide(const GUIParameter& parameter) override { GUIBase::Hide(parameter); }
};

class UIShop : public GUIBase {
public:
    bool Show(const GUIParameter& parameter) override { return GUIBase::Show(parameter); }
    void Hide(const GUIParameter& parameter) override { GUIBase::Hide(parameter); }
};

class UIMainMenu : public GUIBase {
public:
    bool Show(const GUIParameter& parameter) override { return GUIBase::Show(parameter); }
    void Hide(const GUIParameter& parameter) override { GUIBase::Hide(parameter); }
};

class UIGamePlayHandler : public GUIHandlerBase {
public:
    bool Show(const GUIParameter& parameter) override { return GUIHandlerBase::Show(parameter); }
    void Hide(const GUIParameter& parameter) override { GUIHandlerBase::Hide(parameter); }

protected:
    void Start() override {}
    void Update() override {}
    std::string TypeName() const override { return "UIGamePlayHandler"; }
};

class UIShopHandler : public GUIHandlerBase {
public:
    bool Show(const GUIParameter& parameter) override { return GUIHandlerBase::Show(parameter); }
    void Hide(const GUIParameter& parameter) override { GUIHandlerBase::Hide(parameter); }

protected:
    void Start() override {}
    void Update() override {}
    std::string TypeName() const override { return "UIShopHandler"; }
};

class UIMainMenuHandler : public GUIHandlerBase {
public:
    bool Show(const GUIParameter& parameter) override { return GUIHandlerBase::Show(parameter); }
    void Hide(const GUIParameter& parameter) override { GUIHandlerBase::Hide(parameter); }

protected:
    void Start() override {}
    void Update() override {}
    std::string TypeName() const override { return "UIMainMenuHandler"; }
};

}  // namespace hb
