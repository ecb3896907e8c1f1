#pragma once

#include <optional>

#include "engine/render/Renderer.h"
#include "engine/ui/ClipRenderer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A container widget: an optional solid background and, with clipping on, children drawn
// cut to its rectangle and touches outside it reaching none of them.
class Layout : public Widget {
  public:
    static Layout* create();
    bool init() override;

    void setBackGroundColor(const Color3B& color);
    void setBackGroundColorOpacity(std::uint8_t opacity);
    void setBackGroundColor(const Color4B& color);
    void removeBackGroundColor() { background_.reset(); }
    bool hasBackGroundColor() const { return background_.has_value(); }
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const override { return clipping_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               std::uint8_t parentOpacity, Color3B parentColor) override;

  private:
    std::optional<Color4B> background_;
    bool clipping_ = false;
    Vertex vertices_[4] = {};
    ClipRenderer::Buffers clipBuffers_;  // kept from frame to frame while clipping
};

}  // namespace engine::ui
