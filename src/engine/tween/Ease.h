#pragma once
namespace eng {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The easing a tween gets when none is set.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in [0, 1]; 0 and 1 map exactly to 0 and 1.
float Evaluate(Ease ease, float t);

}  // namespace eng

namespace eng {
// Shape of a punch: a decaying shake around the rest value for t in [0, 1]. `vibrato` is the
// number of swings; `elasticity` (0..1) scales the swings past the rest value. 0 at both ends.
float PunchCurve(float t, int vibrato, float elasticity);
}  // namespace eng
