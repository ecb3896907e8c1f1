#pragma once

#include <functional>
#include <string>

#include "game/dialogs/ModalLayer_Base.h"

namespace engine {
class WebView;
}

// The campaign notice: the game's campaign page in a web view inside the dialog's window. The
// view is made only once the window has landed and is taken away before the window lifts out,
// so the page never moves with the window.
class ModalLayer_e00_Information : public ModalLayer_Base {
  public:
    static constexpr const char* kName = "ModalLayer_e00_Information";
    static constexpr const char* kWebViewName = "webView";
    static constexpr float kWebViewX = 0.0f;
    static constexpr float kWebViewY = -17.0f;
    static constexpr float kWebViewWidth = 550.0f;
    static constexpr float kWebViewHeight = 433.0f;

    // The campaign page's address (configuration, set when the program starts).
    static std::string URL;

    static ModalLayer_e00_Information* create();
    static ModalLayer_e00_Information* getInstance();
    ~ModalLayer_e00_Information() override;

    // What follows once the dialog has gone (the menu's weekly-result check); empty: nothing.
    void setClosedRoute(std::function<void()> route) { closed_ = std::move(route); }

    void createUI() override;
    void open(engine::Node* parent, int zOrder) override;
    void close() override;
    void touchEvent_closeButton(engine::Ref* sender, engine::ui::TouchEventType type);

    engine::WebView* getWebView() const { return webView; }

  private:
    void showPage();

    engine::WebView* webView = nullptr;
    std::function<void()> closed_;
    static ModalLayer_e00_Information* _instance;
};
