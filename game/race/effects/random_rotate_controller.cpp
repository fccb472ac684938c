/*
 * Draws whole turns per axis, turns them into an end rotation in degrees and starts one eased
 * tween towards it. Rotate first kills the tween already running on the transform, so a single
 * spin drives it at a time. The rotate mode decides whether the Euler angles themselves are
 * tweened or the rotation is handed to LocalRotate.
 */
#include "game/race/effects/random_rotate_controller.h"

#include "engine/core/random.h"
#include "engine/reflect/type_builder.h"

namespace skate {

using engine::Vec3;

namespace {
// A whole number of turns in [min, max], both ends included.
int DrawTurns(int min, int max) { return engine::Random::Shared().Range(min, max + 1); }
}  // namespace

void RandomRotateController::OnCreate() { targetTransform = &transform(); }

void RandomRotateController::Rotate() {
  engine::Transform* target = targetTransform.get();
  if (!target) return;
  // Comes before the angles are read, so a relative spin starts from the pose where the old one
  // stopped.
  engine::tweens::Kill(target, false);
  const int x = DrawTurns(minRotationsX, maxRotationsX);
  const int y = DrawTurns(minRotationsY, maxRotationsY);
  const int z = DrawTurns(minRotationsZ, maxRotationsZ);
  lastTurns = Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  // Turns of (2, 1, 3) give a sweep of (720, 360, 1080) degrees. Added to a start of (0, 90, 0),
  // the end is (720, 450, 1080); without useRelative it is the sweep alone.
  const Vec3 sweep = lastTurns * 360.0f;
  const Vec3 end = useRelative ? target->localEulerAngles() + sweep : sweep;
  engine::Tween spin;
  if (rotateMode == RotateMode::Beyond360) {
    // The callbacks hold a reference that they test on each call, so a transform destroyed during
    // the spin is skipped rather than written to.
    engine::Ref<engine::Transform> ref(target);
    spin = engine::tweens::To<Vec3>([ref] { return ref ? ref->localEulerAngles() : Vec3(0.0f); },
                                    [ref](const Vec3& euler) {
                                      if (ref) ref->setLocalEulerAngles(euler);
                                    },
                                    end, duration);
    // Ties the tween to the transform. A tween built from callbacks does not know its object, and
    // the Kill at the next spin looks it up by this target.
    spin.SetTarget(target);
  } else {
    spin = engine::tweens::LocalRotate(*target, end, duration);
  }
  spin.SetEase(easeType);
}

void RandomRotateController::Bind(engine::TypeBuilder<RandomRotateController>& t) {
  t.Field("minRotationsX", &Self::minRotationsX).Private().Serialized();
  t.Field("maxRotationsX", &Self::maxRotationsX).Private().Serialized();
  t.Field("minRotationsY", &Self::minRotationsY).Private().Serialized();
  t.Field("maxRotationsY", &Self::maxRotationsY).Private().Serialized();
  t.Field("minRotationsZ", &Self::minRotationsZ).Private().Serialized();
  t.Field("maxRotationsZ", &Self::maxRotationsZ).Private().Serialized();
  t.Field("duration", &Self::duration).Private().Serialized();
  t.Field("easeType", &Self::easeType).Private().Serialized();
  t.Field("useRelative", &Self::useRelative).Private().Serialized();
  t.Field("rotateMode", &Self::rotateMode).Private().Serialized();
  t.Method("Rotate", &Self::Rotate);
}

SKATE_DEFINE_ENUM_NAMED(RandomRotateController::RotateMode, "RandomRotateController::RotateMode", Shortest, Beyond360)
SKATE_REGISTER_TYPE(RandomRotateController)

}  // namespace skate
