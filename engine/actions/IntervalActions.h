/*
 * Declares actions that change a node over a duration. The By classes take a change and the To
 * classes a destination; one of a pair may derive from the other to reuse its update(), as MoveTo
 * does with MoveBy and ScaleBy with ScaleTo. Fields are of two kinds: the request set by create(),
 * and values worked out in startWithTarget() for the current run. clone() hands on only the
 * request, so a copy taken in the middle of a run starts afresh.
 */
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/core/Math.h"

namespace engine {

// Moves by a fixed offset from wherever the node is when the action starts.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override { return create(duration_, delta_); }

  protected:
    // Set by create() in MoveBy, but worked out again at each start in MoveTo, which is why MoveTo
    // clones from end_.
    Vec2 delta_;
    Vec2 start_;
};

// Turns the destination into an offset at the start, so moving the node by other means during the
// run does not change the path.
class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    MoveTo* clone() const override { return create(duration_, end_); }

  private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override { return create(duration_, endX_, endY_); }

  protected:
    // The request in ScaleTo; in ScaleBy these are results, overwritten at each start.
    float endX_ = 1, endY_ = 1;
    float startX_ = 1, startY_ = 1;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override { return create(duration_, byX_, byY_); }

  private:
    // Kept apart from endX_ and endY_ so that a copy or a second run multiplies the scale found
    // then, instead of reusing an old result.
    float byX_ = 1, byY_ = 1;
};

// Turns to an angle (degrees, clockwise) the short way round.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override { return create(duration_, end_); }

  private:
    float end_ = 0;
    float start_ = 0;
    // Signed turn between -180 and 180, worked out at the start; its sign gives the direction.
    float diff_ = 0;
};

// Unlike RotateTo it keeps whole turns and the sign: 720 spins the node twice, -90 turns it back a
// quarter.
class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override { return create(duration_, delta_); }

  private:
    float delta_ = 0;
    float start_ = 0;
};

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override { return create(duration_, to_); }

  protected:
    std::uint8_t to_ = 255;
    std::uint8_t from_ = 255;
};

class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    // The inherited clone() would build a plain FadeTo, so the override keeps the type.
    FadeIn* clone() const override { return create(duration_); }
};

// Brings the opacity to 0 but leaves the visibility flag alone, so Show does not undo it; the
// opacity has to be raised again.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override { return create(duration_); }
};

class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return create(duration, Color3B{r, g, b});
    }
    static TintTo* create(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override { return create(duration_, to_); }

  private:
    Color3B to_;
    Color3B from_;
};

// Waits.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override { return create(duration_); }
};

// A cubic Bézier curve: from the start through the two control points to the end.
struct BezierConfig {
    // Comes first although the curve reaches it last, so brace initialisers must list the end
    // point before the control points.
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

// Points relative to where the node is when the action starts.
class BezierBy : public ActionInterval {
  public:
    static BezierBy* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierBy* clone() const override { return create(duration_, config_); }

  protected:
    // The points as given to create(), in whichever coordinates the class takes.
    BezierConfig config_;
    // The points as offsets from start_, filled at each start; update() reads these, which lets
    // BezierTo share it.
    BezierConfig relative_;
    Vec2 start_;
};

// Points in the parent's coordinates.
class BezierTo : public BezierBy {
  public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    BezierTo* clone() const override { return create(duration_, config_); }
};

}  // namespace engine
