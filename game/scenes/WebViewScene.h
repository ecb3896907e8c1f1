#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class WebView;
}  // namespace engine

// One web page full screen over the running scene: the local agreement and certification
// pages, or the game's news and help pages. It is pushed over the scene below and popped back
// to it, which keeps its state meanwhile. Pages talk to the game by navigating to the game's
// own command scheme: close the page, or start the messenger login (from the title or from
// guest play).
class WebViewScene : public engine::Layer {
  public:
    enum class WebViewType { LocalFile = 0, Url = 1 };

    static constexpr const char* kName = "WebViewScene";
    static constexpr const char* kWebViewName = "WebView";
    static constexpr float kSlideSeconds = 0.2f;

    // Remembers the page and its type, then builds the layer in a new scene; callers push it
    // with a slide-in from the bottom (pushOver does both).
    static engine::Scene* createScene(const std::string& path, WebViewType type);
    static void pushOver(const std::string& path, WebViewType type);
    static WebViewScene* create();

    bool init() override;

    bool onWebViewShouldStartLoading(engine::WebView* view, const std::string& url);
    void onWebViewDidFinishLoading(engine::WebView* view, const std::string& url);
    void onWebViewDidFailLoading(engine::WebView* view, const std::string& url);
    void onJsCallback(engine::WebView* view, const std::string& url);

    engine::WebView* getWebView() const { return webView_; }

    // The command host of a command address ("close" of "quorvelwebevent://close"), or ""
    // when the address is no command: another scheme, or not of the form scheme://host.
    static std::string commandOf(const std::string& url);

    static std::string _filePath;
    static WebViewType _type;

  private:
    void openParloAuth(const std::string& request);

    engine::WebView* webView_ = nullptr;
};
