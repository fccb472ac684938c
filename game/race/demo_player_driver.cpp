/*
 * Turns the steering policy's answer into one Move call on the mover per fixed step, as long as
 * nothing holds the racer. OnStart prepares the mover and looks up the finish, and OnFixedStep
 * tests the references again on each step, since they can empty during the race.
 */
#include "game/race/demo_player_driver.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/behaviours/zivo_move_with_acceleration_rb.h"
#include "game/race/finish.h"
#include "game/track/spline_trip_processor.h"

namespace skate {

void DemoPlayerDriver::OnStart() {
  if (!mover || !follower) {
    engine::Log::Warning("[DemoRace] '" + name() + "' needs the player's mover and track follower; it steers nothing",
                         this);
    return;
  }
  mover->isAutoCenterSpline = true;
  finish_ = mover->sceneObject().GetComponentInChildren<Finish>();
}

void DemoPlayerDriver::OnFixedStep() {
  ZIVOMoveWithAccelerationRB* m = mover.get();
  const SplineTripProcessor* f = follower.get();
  // A paused mover gets no input, and without valid track data there is no side distance to steer
  // by.
  if (!m || !f || m->isPause || !f->IsDataValid()) return;
  if (const Finish* finish = finish_.get(); finish && finish->IsFinished()) return;
  m->Move(policy_.Steer(steering, *m, *f));
}

void DemoPlayerDriver::Bind(engine::TypeBuilder<DemoPlayerDriver>& t) {
  t.Attr(engine::Behaviour::kExecutionOrderAttribute, engine::Value(kExecutionOrder));
  using D = DemoPlayerDriver;
  t.Field("mover", &D::mover);
  t.Field("follower", &D::follower);
  t.Field("steering", &D::steering);
}

SKATE_REGISTER_TYPE(DemoPlayerDriver)

}  // namespace skate
