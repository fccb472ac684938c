/*
 * Builds a knockable racer or a pusher as a small object tree, and steps frames by game time. Both
 * builders switch the root off first, add and wire the components, then switch it on, so nothing
 * wakes with half its references set. The pointers handed back are plain views; the objects live
 * in the test's world.
 */
#include "tests/game/race/hazards/knockoff_fixture.h"

#include "engine/core/transform.h"
#include "engine/time/time.h"

namespace skate::testing {

KnockableRig KnockOffTest::MakeRacer(const std::string& name, RacerSettings s) {
  KnockableRig r;
  r.root = &Make(name);
  r.root->SetActive(false);  // set up as a scene has it, before creation
  r.root->transform().setPosition(s.position);
  r.root->transform().setRotation(engine::math::Euler(0, s.yaw, 0));
  r.body = r.root->AddComponent<engine::Rigidbody>();
  r.body->setMass(s.mass);
  r.collider = r.root->AddComponent<engine::CapsuleCollider>();
  r.follower = r.root->AddComponent<SplineTripProcessor>();
  r.mover = r.root->AddComponent<ZIVOMoveWithAccelerationRB>();
  r.mover->isPause = false;
  if (s.computer) {
    r.ai = r.root->AddComponent<SimpleAIAvoid>();
    r.ai->character = &r.root->transform();
  }
  engine::SceneObject& hazards = Make("Hazards", r.root);
  r.death = hazards.AddComponent<Death>();
  r.death->player = r.root;
  r.death->splineTripProcessor = r.follower;
  r.death->isMain = !s.computer;
  r.pushable = hazards.AddComponent<PushableCharacter>();
  r.pushable->mover = r.mover;
  r.pushable->splineTripProcessor = r.follower;
  r.pushable->targetRigidbody = r.body;
  // Null for a player racer, since only the computer branch above adds the component.
  r.pushable->simpleAI = r.ai;
  r.pushable->mainCollider = r.collider;
  r.pushable->death = r.death;
  r.root->SetActive(true);
  return r;
}

Pusher& KnockOffTest::MakePusher() {
  engine::SceneObject& player = Make("Player");
  player.SetActive(false);
  engine::Rigidbody* body = player.AddComponent<engine::Rigidbody>();
  body->setIsKinematic(true);
  Pusher& pusher = *player.AddComponent<Pusher>();
  player.SetActive(true);
  return pusher;
}

// Measured in scaled game time, so half speed takes twice the frames; the 1e-6 keeps rounding from
// costing one more frame.
void KnockOffTest::UntilGameTime(double start, double seconds) {
  while (engine::Time::timeAsDouble() - start < seconds - 1e-6) Frame();
}

}  // namespace skate::testing
