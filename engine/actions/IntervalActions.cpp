/*
 * Carries out timed changes to a node's position, scale, rotation, opacity and colour. create()
 * stores the request, startWithTarget() reads the node's present state, and update(t) works out
 * the value from that starting state, not from the previous frame. Uneven frames therefore add no
 * drift, and a second run begins from where the node is by then. startWithTarget() needs a real
 * node and must come before update(). Two actions on the same property at once overwrite each
 * other instead of adding up.
 */
#include "engine/actions/IntervalActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
// Works in float because the difference can be negative and an eased t can overshoot. The clamp
// comes before the cast, as a byte cannot hold the result otherwise: from 200 to 255 at t = 1.1 is
// 260.5, which becomes 255.
std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, float t) {
    const float v =
        static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<std::uint8_t>(std::lround(std::fmin(255.0f, std::fmax(0.0f, v))));
}

// The four weights add up to 1; at t = 0 only a counts and at t = 1 only d. For 0, 0, 100, 100 at
// t = 0.5 the sum is 37.5 + 12.5 = 50.
float bezier(float a, float b, float c, float d, float t) {
    const float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
}  // namespace

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->delta_ = delta;
    return autoreleased(a);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->end_ = position;
    return autoreleased(a);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The base call has just filled start_, so it must come first. From (10, 0) to (50, 0) the
    // offset is (40, 0), and the inherited update() does the rest.
    delta_ = end_ - start_;
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->endX_ = sx;
    a->endY_ = sy;
    return autoreleased(a);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_)
        target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration);
    a->byX_ = sx;
    a->byY_ = sy;
    return autoreleased(a);
}

// The base records the present scale, from which the end is derived: scale 2 with factor 1.5 ends
// at 3, and a second run would go on to 4.5.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->end_ = degrees;
    return autoreleased(a);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Drops whole turns; fmod keeps the sign, so -370 becomes -10.
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = end_ - start_;
    diff_ = std::fmod(diff_, 360.0f);
    // Picks the shorter way: from 350 to 10 the difference is -340, which becomes 20. The node
    // then ends at 370, the same direction as 10 though not the same number.
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    a->delta_ = degrees;
    return autoreleased(a);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->to_ = opacity;
    return autoreleased(a);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

// The fade starts from the opacity the node has, not from 0, so a fully opaque node shows no
// change unless its opacity is lowered first.
FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    a->to_ = 255;
    return autoreleased(a);
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    a->to_ = 0;
    return autoreleased(a);
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new TintTo();
    a->initWithDuration(duration);
    a->to_ = color;
    return autoreleased(a);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_) {
        target_->setColor({lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t),
                           lerpByte(from_.b, to_.b, t)});
    }
}

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return autoreleased(a);
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* a = new BezierBy();
    a->initWithDuration(duration);
    a->config_ = config;
    return autoreleased(a);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    // The points are already offsets here. Working on a copy leaves config_ as it was given, for
    // clone() and later runs.
    relative_ = config_;
}

void BezierBy::update(float t) {
    if (!target_) return;
    // The curve starts at 0 because its points are offsets; start_ is added at the end.
    const float x = bezier(0, relative_.controlPoint_1.x, relative_.controlPoint_2.x,
                           relative_.endPosition.x, t);
    const float y = bezier(0, relative_.controlPoint_1.y, relative_.controlPoint_2.y,
                           relative_.endPosition.y, t);
    target_->setPosition(start_ + Vec2{x, y});
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* a = new BezierTo();
    a->initWithDuration(duration);
    a->config_ = config;
    return autoreleased(a);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // Replaces the copy made by the base with offsets from start_, in the field order of
    // BezierConfig, end point first. With a start of (10, 10), an end of (110, 10) becomes (100,
    // 0).
    relative_ = {config_.endPosition - start_, config_.controlPoint_1 - start_,
                 config_.controlPoint_2 - start_};
}

}  // namespace engine
