#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "game/app/AppRoutes.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

// The application object: the launch, background and foreground handlers the host calls.
// The program's start-up creates the one instance; it keeps no state of its own beyond the
// choice of first scene made by the start-up and the table of routes between scenes, which the
// start-up fills and every scene follows.
class GameApp : public engine::Application {
  public:
    // The title the launch gives the drawing view (the desktop window).
    static constexpr const char* kWindowTitle = "My Game";
    static constexpr float kDesignWidth = 640;
    // The narrowest frame for which chooseResources picks a picture set (M needs more than
    // 480 pixels): the desktop window is never shrunk below it.
    static constexpr int kNarrowestFrameWithPictures = 481;
    static constexpr float kDesignHeight = 960;

    // The resource set a frame gets: its directory ("" for none), content scale and policy.
    struct Resources {
        std::string directory;
        float contentScaleFactor = 1.0f;
        engine::ResolutionPolicy policy = engine::ResolutionPolicy::ShowAll;
    };
    static Resources chooseResources(double frameWidth, double frameHeight, int maxTextureSize);
    // The search paths in the order they are appended, for a set directory ("" for none).
    static std::vector<std::string> searchPathsFor(const std::string& setDirectory);

    // Points the settings store and the protected store at the writable directory.
    static void prepareStorage(const std::string& writableDirectory);

    // The scene order, owned here for the whole run; the first scene is handed it, and each
    // scene hands it on.
    AppRoutes& routes() { return routes_; }
    const AppRoutes& routes() const { return routes_; }

    // The first scene; the opening movie unless the start-up asks for another.
    void setFirstScene(std::function<engine::Scene*()> factory) {
        firstScene_ = std::move(factory);
    }

    engine::SurfaceAttributes surfaceAttributes() const override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

  private:
    void loginHandOff();
    AppRoutes routes_;
    std::function<engine::Scene*()> firstScene_;
};
