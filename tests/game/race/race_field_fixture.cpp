/*
 * Assembles test racers in code: SetUp makes the manager's object, and Build hangs each racer
 * under it, wires its components to each other and records their pointers in rigs. Build leaves
 * the racer inactive; AddRacer then runs the test's configuration and activates it. Paced racers
 * take their player from the shared player pointer, so build order matters.
 */
#include "tests/game/race/race_field_fixture.h"

#include "engine/core/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/value.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"

namespace skate::testing {

void RaceFieldTest::SetUp() {
  ComponentTest::SetUp();
  engine::Time::setFixedDeltaTime(1e6f);  // no fixed step within a test's minutes
  race = &Make("Race");
  manager = race->AddComponent<RaceRankManager>();
  // Build returns references into rigs and player points into it, so the vector must not
  // reallocate: a 17th racer would leave them dangling.
  rigs.reserve(16);
}

void RaceFieldTest::SetTrackT(SplineTripProcessor& trip, float t) {
  // The field is looked up by name at run time, so renaming cachedNearestT still compiles but
  // breaks this.
  trip.type()->FindField("cachedNearestT")->set(&trip, engine::Box(t));
}

std::vector<std::string> RaceFieldTest::ListedNames() const {
  std::vector<std::string> names;
  for (const auto& r : manager->racers) names.push_back(r ? r->RacerObjectName() : "(gone)");
  return names;
}

RacerRig& RaceFieldTest::Build(const std::string& name, RacerKind kind, float trackT, const engine::Vec3& position,
                               bool paused) {
  RacerRig rig;
  rig.root = &Make(name, race);
  // Switched off before any component is added, so the racer is not active while its references
  // are still unset.
  rig.root->SetActive(false);
  rig.root->transform().setPosition(position);
  rig.root->AddComponent<engine::Rigidbody>();
  rig.trip = rig.root->AddComponent<SplineTripProcessor>();
  SetTrackT(*rig.trip, trackT);
  rig.mover = rig.root->AddComponent<ZIVOMoveWithAccelerationRB>();
  rig.mover->baseSpeed = kBaseSpeed;
  rig.mover->isPause = paused;
  if (kind != RacerKind::Player) {
    rig.avoid = rig.root->AddComponent<SimpleAIAvoid>();
    rig.avoid->character = &rig.root->transform();
  }
  rig.zone = rig.root->AddComponent<ZIVOTriggerZone>();
  rig.zone->useAsTrigger = false;
  rig.finish = rig.root->AddComponent<Finish>();
  rig.finish->mover = rig.mover;
  rig.finish->triggerZone = rig.zone;

  engine::SceneObject& holder = Make("Racer", rig.root);
  engine::SceneObject& tag = Make("RankTag", &holder);
  tag.AddComponent<engine::RectTransform>();
  rig.label = tag.AddComponent<engine::Text>();
  rig.icon = &Make("TopIcon", &holder);
  rig.racer = holder.AddComponent<Racer>();
  rig.racer->finish = rig.finish;
  rig.racer->trip = rig.trip;
  rig.racer->mover = rig.mover;
  rig.racer->rank_txt = rig.label;
  rig.racer->top_icon = rig.icon;

  if (kind == RacerKind::PacedComputer) {
    rig.pacing = rig.root->AddComponent<RacerFeelingController>();
    rig.pacing->mRacer = rig.racer;
    rig.pacing->mMover = rig.mover;
    // With no player built earlier, the pacing's player stays unassigned.
    if (player) rig.pacing->player = player->racer;
    rig.finish->racerFeelingController = rig.pacing;
  }
  rigs.push_back(rig);
  if (kind == RacerKind::Player) player = &rigs.back();
  return rigs.back();
}

}  // namespace skate::testing
