#pragma once
// Easing curves: how a tween's progress (0..1 of its time) becomes the share of the way covered.
// Every curve starts at 0 and ends at 1; Back and Elastic curves overshoot in between.

#include "engine/reflect/type_macros.h"

namespace engine {

enum class Ease {
  Linear = 0,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};
SKATE_DECLARE_ENUM(Ease)

// The curve at t; t is clamped to 0..1.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
