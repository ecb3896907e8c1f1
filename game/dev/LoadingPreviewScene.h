#pragma once

#include "game/app/GameScene_Base.h"

// Development scenes of the scene frame, opened with `quorvel --start loading` (the full-screen
// loading screen, left covering) and `--start loading-mini` (the small loading screen over a
// plain scene). Their own sheet is the shared one, which stays loaded.
class LoadingPreviewScene : public GameScene_Base {
  public:
    enum class Show { FullScreen, MiniScreen };

    static engine::Scene* createScene(Show show);
    void sceneSetting(const std::string& sheetName) override;

    LoadingPreviewScene() { textureAtlasName = "Common"; }

  private:
    Show show_ = Show::FullScreen;
};
