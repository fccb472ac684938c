#pragma once
// The race screen's road progress bar: a rectangle whose width grows with the player's progress
// along the track, from a stub of 70 at the start to `max_width` at the finish.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace skate {

class ui_road_progress_controller : public engine::Behaviour {
  SKATE_TYPE(ui_road_progress_controller, engine::Behaviour)

 public:
  static constexpr float kMinWidth = 70;  // the bar's width at no progress

  engine::Ref<engine::RectTransform> _progress;  // the bar
  float max_width = 700;                         // the bar's full width

  // Progress 0..1 (clamped); the bar's height stays. Nothing while the bar is not set.
  void setFill(float value);

  static void Bind(engine::TypeBuilder<ui_road_progress_controller>& t);
};

}  // namespace skate
