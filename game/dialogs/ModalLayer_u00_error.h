#pragma once

#include <string>

#include "game/dialogs/ModalLayer_Base.h"

// The way out of every failed server exchange: a message above everything else on the scene
// and an OK button that starts the title scene afresh.
class ModalLayer_u00_error : public ModalLayer_Base {
  public:
    // Above the loading screens and the ending overlay of the scene.
    static constexpr int kZOrder = 2147483647;
    static constexpr const char* kCommunicationError = "通信エラーです。\nタイトル画面に戻ります。";
    static constexpr const char* kParloAuthError = "Parlo認証が失敗しました";

    static ModalLayer_u00_error* create();
    static ModalLayer_u00_error* getInstance();
    // The shared way to report a failure on the scene on screen (nothing without one).
    static void openOnCurrentScene(const std::string& message);

    ~ModalLayer_u00_error() override;
    void createUI() override;
    using ModalLayer_Base::open;
    void open(engine::Node* parent, int zOrder, const std::string& message);

    void touchEvent_OKButton(engine::Ref* sender, engine::ui::TouchEventType type);

  private:
    static ModalLayer_u00_error* _instance;
};
