/*
 * Turns a progress share into the width of a rectangle, by linear interpolation between a minimum
 * and a maximum width.
 */
#include "game/presentation/race_controls/ui_road_progress_controller.h"

#include "engine/core/math.h"
#include "engine/reflect/type_builder.h"

namespace skate {

void ui_road_progress_controller::setFill(float value) {
  engine::RectTransform* bar = _progress.get();
  if (!bar) return;
  const float c = engine::math::Clamp01(value);
  // With the default widths 0.5 gives 70 + 0.5 * (700 - 70) = 385. The size is set as a pair, so
  // the current height is read back and passed along.
  bar->setSizeDelta(engine::Vec2(kMinWidth + c * (max_width - kMinWidth), bar->sizeDelta().y));
}

void ui_road_progress_controller::Bind(engine::TypeBuilder<ui_road_progress_controller>& t) {
  t.Field("_progress", &ui_road_progress_controller::_progress);
  t.Field("max_width", &ui_road_progress_controller::max_width);
  t.Method("setFill", &ui_road_progress_controller::setFill, {"value"});
}

SKATE_REGISTER_TYPE(ui_road_progress_controller)

}  // namespace skate
