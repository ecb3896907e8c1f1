#pragma once

#include "engine/scene/Scene.h"

// The first scene of the desktop program until the opening movie takes its place, and a
// check of the asset pipeline: every frame of the shared "Common" sheet laid out on the cream
// background, with the bee flying a loop over them. Registered as "sheet".
class SheetPreviewScene : public engine::Scene {
  public:
    static SheetPreviewScene* create();
    bool init() override;
};
