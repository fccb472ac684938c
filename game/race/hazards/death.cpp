/*
 * Turns a place on the track into a placement of the racer's body. revive() picks a track
 * parameter, steps back from it, has the follower evaluate the result and receives the answer
 * through two callbacks that fill revivePosition_ and reviveDirection_. The body is moved only
 * after every check has passed, so an early return leaves it where it fell.
 */
#include "game/race/hazards/death.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"
#include "game/race/shown_name.h"
#include "game/track/spline_trip_merger.h"
#include "game/track/spline_trip_processor.h"

namespace skate {

namespace math = engine::math;

namespace {
constexpr const char* kPrefix = "[Death] ";
// Slots of the references warned about once.
enum Slot { kPlayer, kFollower, kBody };
}  // namespace

void Death::OnStart() {
  // isMain is read here and not again, so changing it later leaves the spacing as it was.
  if (SplineTripProcessor* follower = splineTripProcessor.get())
    follower->SetCheckpointDistance(isMain ? kMainCheckpointDistance : kOtherCheckpointDistance);
}

void Death::revive() {
  const std::string owner = ShownName(name());
  constexpr const char* skipped = "the racer is not put back on the track";
  if (!warnings_.Present(player, kPlayer, kPrefix, owner, "player", skipped, this)) return;
  if (!warnings_.Present(splineTripProcessor, kFollower, kPrefix, owner, "splineTripProcessor", skipped, this)) return;
  SplineTripProcessor& follower = *splineTripProcessor;
  if (!follower.data) return;  // the level's track is not in place yet
  const engine::Ref<engine::Rigidbody> body(player->GetComponent<engine::Rigidbody>());
  if (!warnings_.Present(body, kBody, kPrefix, owner, "player Rigidbody", skipped, this)) return;

  // A negative t means "none" from both sources, while 0 is a valid place at the start of the
  // track.
  float t = follower.GetCachedNearestT();
  if (t < 0) t = follower.GetCheckpointT();
  if (t < 0) {
    engine::Log::Warning("Cannot revive: No valid t position found!", this);
    return;
  }
  // With the default 0.2, a t of 0.5 gives 0.3, while 0.1 gives -0.1 and is raised to 0.02.
  const float r = std::max(t - reviveBackwardPercent, kMinReviveT);

  // Cleared so that the answer of an earlier revive cannot pass for a new one; a position still
  // zero after Evaluate means none came.
  revivePosition_ = math::kZero;
  reviveDirection_ = math::kForward;
  follower.OnPositionByT.Subscribe(this, &Death::TakePosition);
  follower.OnDirectionByT.Subscribe(this, &Death::TakeDirection);
  // The answers must arrive before this call returns, since the listeners are taken off right
  // after it.
  follower.Evaluate(r);
  follower.OnPositionByT.Unsubscribe(this, &Death::TakePosition);
  follower.OnDirectionByT.Unsubscribe(this, &Death::TakeDirection);
  if (math::IsZero(revivePosition_)) {
    engine::Log::Warning(fmt::format("Cannot get position at t={}, using checkpoint fallback", r), this);
    revivePosition_ = follower.GetCheckpointPosition();
    reviveDirection_ = follower.GetCheckpointDir();
  }

  body->setPosition(revivePosition_ + math::kUp * reviveHeightOffset);
  // A zero direction gives no facing to turn to, so the body then keeps its rotation.
  if (!math::IsZero(reviveDirection_)) body->setRotation(math::LookRotation(reviveDirection_, math::kUp));
  // Without this the speed and spin of the fall would carry on from the new place.
  body->setVelocity(math::kZero);
  body->setAngularVelocity(math::kZero);
  follower.ResetT();
  engine::Log::Info(fmt::format("Revived: Death t={:.3f} → Revive t={:.3f} (backward {:.2f} = {}% of full spline)", t,
                                r, reviveBackwardPercent, reviveBackwardPercent * 100),
                    this);
}

void Death::Bind(engine::TypeBuilder<Death>& t) {
  t.Field("player", &Death::player);
  t.Field("splineTripProcessor", &Death::splineTripProcessor);
  t.Field("isMain", &Death::isMain);
  t.Field("reviveBackwardPercent", &Death::reviveBackwardPercent).Range(0, 0.5f);
  t.Field("reviveHeightOffset", &Death::reviveHeightOffset);
  t.Method("revive", &Death::revive);
}

SKATE_REGISTER_TYPE(Death)

}  // namespace skate
