#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ControlSwitch.h"
#include "game/dialogs/ModalLayer_Base.h"

// The menu's settings: on/off switches for the music and the sound effects (each change is
// stored and applied at once), the news and help pages, the tutorial, and the app's version.
class ModalLayer_j00_Config : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_j00_Config";
    static constexpr int kSwitchDepth = 100;
    // The switches also carry names, so that they can be found by path like the buttons.
    static constexpr const char* kSwitchNames[2] = {"MusicSwitch", "EffectsSwitch"};

    // Where the dialog's buttons lead: a web page pushed over the menu, and the tutorial
    // opened on this dialog's parent at a depth. Empty routes lead nowhere.
    struct Routes {
        std::function<void(const std::string& url)> webPage;
        std::function<void(engine::Node* parent, int zOrder)> tutorial;
    };

    static ModalLayer_j00_Config* create();
    static ModalLayer_j00_Config* getInstance();
    ~ModalLayer_j00_Config() override;

    void setRoutes(Routes routes) { routes_ = std::move(routes); }

    void createUI() override;
    void open(engine::Node* parent, int zOrder) override;
    void close() override;

    void valueChanged_BGM(engine::Ref* sender, engine::ui::ControlSwitch::EventType event);
    void valueChanged_SE(engine::Ref* sender, engine::ui::ControlSwitch::EventType event);
    void touchEvent_closeButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_newsButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_helpButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_howToPlayButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void openModalLayer_b00_Tutorial();

    // "Ver " followed by the version the platform reports ("" when it cannot tell).
    static std::string versionText(const std::string& version);

    const std::vector<engine::ui::ControlSwitch*>& getSwitches() const { return switches; }

  private:
    void showSwitches(bool shown);

    std::vector<engine::ui::ControlSwitch*> switches;
    Routes routes_;
    static ModalLayer_j00_Config* _instance;
};
