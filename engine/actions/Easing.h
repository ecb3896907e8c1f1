#pragma once

namespace engine::easing {

// The usual easing curves, each mapping progress t in [0, 1] to eased progress. Every curve
// returns exactly 0 at t = 0 and exactly 1 at t = 1, so eased actions land on their targets.
float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);
float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);
float quartIn(float t);
float quartOut(float t);
float quartInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float elasticIn(float t, float period = 0.3f);
float elasticOut(float t, float period = 0.3f);
float elasticInOut(float t, float period = 0.3f);
// t to the power rate, and its mirror images.
float powerIn(float t, float rate);
float powerOut(float t, float rate);
float powerInOut(float t, float rate);

}  // namespace engine::easing
