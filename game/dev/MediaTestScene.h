#pragma once

#include <string>

#include "engine/scene/Scene.h"

namespace engine {
class Label;
class VideoPlayer;
class WebView;
}  // namespace engine

// Development scenes for the engine's media nodes, opened with `--start webview` or
// `--start video` (headless screenshots, manual checks).
//
// "webview": a Japanese sample page (headings, a list, a picture, a button and links) in a
// full-screen web view; its close button issues the page command, which the scene shows.
// "effects": the star-burst particles over a radial and a bar progress timer.
// "video": the opening movie (or the file named by QUORVEL_MEDIA_TEST_VIDEO) letterboxed in a
// square player in the middle of the screen, with the player's last event written below it.
class MediaTestScene : public engine::Scene {
  public:
    enum class Kind { WebView, Video, Effects };
    static MediaTestScene* create(Kind kind);
    bool init() override { return true; }
    bool init(Kind kind);

    static const char* samplePage();

  private:
    void buildWebView();
    void buildVideo();
    void buildEffects();
    void setStatus(const std::string& text);

    engine::WebView* web_ = nullptr;
    engine::VideoPlayer* video_ = nullptr;
    engine::Label* status_ = nullptr;
};
