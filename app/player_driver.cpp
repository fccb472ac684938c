#include "app/player_driver.h"

#include <algorithm>

#include "app/play_report.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/race/racer.h"
#include "game/track/spline_trip_processor.h"

namespace skate::app {
namespace {

constexpr int kStickFinger = 0;
constexpr int kTapFinger = 1;

}  // namespace

PlayerDriver::PlayerDriver(engine::World& world, PlayReport& report, uint32_t seed)
    : world_(world), report_(report), choices_(seed) {
  if (const int obstacle = engine::Layers::NameToLayer("Obstacle"); obstacle >= 0)
    steeringSettings_.obstacleLayer = engine::LayerMask::Of(obstacle);
}

bool PlayerDriver::idle() const { return !report_.racing(); }

void PlayerDriver::AfterFrame() {
  if (report_.racing())
    Steer();
  else
    ReleaseStick();
}

engine::Vec2 PlayerDriver::ScreenCentre(const engine::SceneObject& object) const {
  const auto* rect = object.GetComponent<engine::RectTransform>();
  if (!rect) return engine::Vec2(0.0f);
  const auto corners = rect->GetWorldCorners();
  return engine::Vec2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
}

bool PlayerDriver::Press(const std::string& buttonName) {
  for (engine::SceneObject* o : world_.FindObjectsByName(buttonName)) {
    const auto* button = o->GetComponent<engine::Button>();
    if (!button || !button->isActiveAndEnabled()) continue;
    const engine::Vec2 at = ScreenCentre(*o);
    engine::Input::TouchDown(kTapFinger, at);
    engine::Input::TouchUp(kTapFinger, at);
    return true;
  }
  return false;
}

void PlayerDriver::Steer() {
  Racer* player = report_.player();
  ZIVOMoveWithAccelerationRB* mover = player ? player->mover.get() : nullptr;
  const SplineTripProcessor* follower = player ? player->trip.get() : nullptr;
  if (!mover || !follower || !follower->IsDataValid()) return;
  if (!stick_ || !stick_->isActiveAndEnabled()) {
    stick_ = world_.FindObjectOfType<engine::Joystick>();
    if (!stick_) return;
    const auto corners = stick_->background() ? stick_->background()->GetWorldCorners()
                                              : stick_->sceneObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
    stickCentre_ = engine::Vec2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    stickRadius_ = std::max(1.0f, (corners[2].x - corners[0].x) * 0.5f);
  }
  const engine::Vec2 direction = steering_.Steer(steeringSettings_, *mover, *follower);
  const engine::Vec2 at = stickCentre_ + direction * (stickRadius_ * 0.7f);
  if (!stickHeld_) {
    engine::Input::TouchDown(kStickFinger, stickCentre_);
    stickHeld_ = true;
  }
  engine::Input::TouchMove(kStickFinger, at);
}

void PlayerDriver::ReleaseStick() {
  if (!stickHeld_) return;
  engine::Input::TouchUp(kStickFinger, stickCentre_);
  stickHeld_ = false;
  steering_.Reset();
}

}  // namespace skate::app
