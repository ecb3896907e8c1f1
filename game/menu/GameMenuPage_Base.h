#pragma once

#include <string>

#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

class GameMenuScene;
namespace engine::ui {
class Button;
}

// The common frame of the menu's pages: the owner link, the entry and exit animations, and the
// settings, mailbox and life-point buttons every page carries. A page is hidden and dead until
// the menu switches to it; its controls react only once its window has moved in.
class GameMenuPage_Base : public engine::ui::Layout {
  public:
    static constexpr float kBottomInDuration = 0.5f;
    static constexpr float kWindowInDuration = 0.7f;
    static constexpr float kWindowRaise = 150.0f;
    static constexpr float kBottomOutDuration = 0.1f;
    static constexpr float kWindowOutDuration = 0.2f;
    static constexpr float kWindowDrop = 30.0f;

    bool init(GameMenuScene* owner);
    GameMenuScene* getMenuScene() const { return menuScene; }

    virtual void inAction(int fromOtherPage);
    virtual void outAction();
    virtual void createUI() {}

    void openModalLayer_j00_Config();
    void openModalLayer_m00_MailBox();
    void openModalLayer_l00_ExchangeJewelsForLifePoints();
    void touchEvent_configButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_messageButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_lifePointsPlusButton(engine::Ref* sender, engine::ui::TouchEventType type);

    // The loaded layout's root ("GameMenuPage_UI") and lookups below it.
    engine::Node* getPageUI() const { return pageUI_; }
    engine::Node* find(const std::string& path) const;

  protected:
    GameMenuPage_Base() = default;

    // Loads "GameMenuScene/<file>.csb" as the page's content.
    bool loadLayout(const std::string& file);
    using Handler = engine::ui::Widget::TouchCallback;
    engine::ui::Button* bindButton(const std::string& path, Handler handler);
    // The three shared buttons, where the page's layout has them.
    void bindSharedButtons();

    GameMenuScene* menuScene = nullptr;

  private:
    engine::Node* pageUI_ = nullptr;
};
