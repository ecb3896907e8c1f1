#pragma once

#include "engine/scene/Scene.h"

// The "widgets" test screen: a layout with one of every widget kind, Japanese and
// bitmap-font text, a list view of rows and the on/off switch, for looking at and for
// driving by injected touches.
class WidgetGalleryScene : public engine::Scene {
  public:
    static WidgetGalleryScene* create();
    bool init() override;
};
