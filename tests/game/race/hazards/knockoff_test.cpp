// Push, knock-off and revive: the pusher's front cone, one knock-off per request, the launch, the
// timeline of a knock-off by the pusher and of a fall, and the references a knock-off can do
// without.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "game/behaviours/zivo_ragdoll_blender.h"
#include "tests/game/race/hazards/knockoff_fixture.h"
#include "tests/support/callback_recorder.h"
#include "tests/support/expect_math.h"

namespace skate::testing {
namespace {

using engine::Vec3;
namespace math = engine::math;

// One pusher at the origin meets a fresh racer per case, and a miss must raise onJustHit instead
// of onPush.
TEST_F(KnockOffTest, ThePusherKnocksOffOnlyRacersInItsFrontCone) {
  struct Case {
    const char* what;
    float degrees;  // off the pusher's forward, at 5 m
    // Puts the racer on the pusher itself, where there is no direction to measure; this has to
    // count as a miss.
    bool coincident;
    bool pushed;
    const char* line;
  };
  // The inner pair straddles the 75° edge by 0.1° on either side: cos 74.9° is about 0.2605,
  // logged as 0.26, while cos 75° is about 0.2588.
  const Case cases[] = {
      {"ahead", 0, false, true, "Push!!!! (dot=1.00)"},
      {"just inside", 74.9f, false, true, "Push!!!! (dot=0.26)"},
      {"just outside", 75.1f, false, false, "Racer nằm ngoài vùng ±75° phía trước Player, không đẩy."},
      {"behind", 180, false, false, "Racer nằm ngoài vùng ±75° phía trước Player, không đẩy."},
      {"where the pusher stands", 0, true, false, "Racer nằm ngoài vùng ±75° phía trước Player, không đẩy."},
  };
  Pusher& pusher = MakePusher();
  RaiseCounter pushes(pusher.onPush);
  RaiseCounter hits(pusher.onJustHit);
  // The counters are subscribed once and run across the cases, so these are running totals: two
  // pushes and three misses by the end.
  int expectPushes = 0, expectHits = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float a = glm::radians(c.degrees);
    // Zero degrees is +z, hence sine for x and cosine for z: 180° gives (0, 0, -5), straight
    // behind.
    const Vec3 at = c.coincident ? Vec3(0.0f) : Vec3(5 * std::sin(a), 0, 5 * std::cos(a));
    KnockableRig racer = MakeRacer("Racer", {at});
    // The three misses log the same line, so an earlier case's line would satisfy the check below
    // if it stayed in the log.
    log.Clear();
    pusher.Push(racer.root);
    (c.pushed ? expectPushes : expectHits)++;
    EXPECT_EQ(pushes.count, expectPushes);
    EXPECT_EQ(hits.count, expectHits);
    EXPECT_EQ(racer.pushable->IsPushing(), c.pushed);
    EXPECT_TRUE(log.Has(c.line));
    world().Destroy(racer.root);
    Frame();
  }
}

TEST_F(KnockOffTest, ThePushersRefusals) {
  Pusher& pusher = MakePusher();
  pusher.Push(nullptr);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Pusher.Push() called with null target!"));

  // A miss with nobody listening on onJustHit is quiet but for its line.
  engine::SceneObject& post = Make("Post");
  // The post is both behind the pusher and without a PushableCharacter; getting the cone line
  // shows that the cone is tested first.
  post.transform().setPosition({0, 0, -3});
  pusher.Push(&post);
  EXPECT_TRUE(log.Has("Post nằm ngoài vùng ±75° phía trước Player, không đẩy."));
  post.transform().setPosition({0, 0, 3});
  pusher.Push(&post);
  EXPECT_TRUE(log.Has("Post không có PushableCharacter."));

  // The racer stands straight ahead and is pushable, which leaves the pusher's own missing body as
  // the only ground for refusal.
  engine::SceneObject& bare = Make("Bare");
  auto* bodiless = bare.AddComponent<Pusher>();
  KnockableRig racer = MakeRacer("Racer", {{0, 0, 3}});
  bodiless->Push(racer.root);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Pusher on Bare missing Rigidbody!"));
  EXPECT_FALSE(racer.pushable->IsPushing());
}

TEST_F(KnockOffTest, ASecondTouchDuringAKnockOffChangesNothing) {
  Pusher& pusher = MakePusher();
  // The push comes along +z while the racer faces +x, so the launch direction tells the two apart.
  KnockableRig racer = MakeRacer("Racer", {{0, 0, 3}, 90});  // facing +x
  // The launch speed is 30 times this value, so 1 gives the 30 expected below.
  racer.pushable->pushForce = 1;
  RaiseCounter deaths(racer.pushable->onDeath);
  RaiseCounter byOther(racer.pushable->onDeathBy);
  pusher.Push(racer.root);
  // No frame runs between this reading and the last comparison, so a changed velocity could only
  // come from the later requests, not from gravity or drag.
  const Vec3 launched = racer.body->velocity();
  pusher.Push(racer.root);
  // A fall reported during a knock-off by the pusher is dropped as well; otherwise onDeath would
  // be counted twice.
  racer.pushable->PushByNothing();
  EXPECT_EQ(deaths.count, 1);
  EXPECT_EQ(byOther.count, 1);
  // Launched once, along the knocked racer's own facing, not the push direction.
  ExpectVec(launched, {30, 0, 0}, 1e-3f);
  ExpectVec(racer.body->velocity(), launched, 1e-3f);
  const std::vector<std::string> lines = log.Texts();
  // The pusher reports both touches as pushes; the racer takes the first only.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Push!!!! (dot=1.00)"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "PushBy() called: Player"), 1);
}

// Runs the same launches at 1 and 200 mass units and expects equal speeds; an impulse would give
// speeds 200 times apart.
TEST_F(KnockOffTest, TheLaunchIsAVelocityChangeWhateverTheMass) {
  for (float mass : {1.0f, 200.0f}) {
    SCOPED_TRACE(mass);
    KnockableRig byOther = MakeRacer("Pushed", {{0, 0, 0}, 0, true, mass});
    KnockableRig fallen = MakeRacer("Fallen", {{10, 0, 0}, 0, true, mass});
    engine::SceneObject& hips = Make("Hips", byOther.root);
    auto* hipsBody = hips.AddComponent<engine::Rigidbody>();
    // A tenth of the racer's mass, 0.1 or 20, so the hips also prove that their launch ignores
    // mass.
    hipsBody->setMass(mass / 10);
    // A kinematic body would not be carried by its velocity, so the knock-off has to free the hips
    // as part of launching them.
    hipsBody->setIsKinematic(true);
    byOther.pushable->hipsRigidbody = hipsBody;
    // Calling PushBy directly skips the pusher's cone test, which would refuse this racer because
    // it stands at the pusher's own position.
    byOther.pushable->PushBy(MakePusher().GetComponent<engine::Rigidbody>());
    // The fall averages forward and up without normalising the result: 300 × (0, 0.5, 0.5) is (0,
    // 150, 150), about 212 long instead of 300.
    fallen.pushable->PushByNothing();

    ExpectVec(byOther.body->velocity(), {0, 0, 300}, 1e-2f);  // pushForce 10 x 30 along its forward
    EXPECT_FALSE(hipsBody->isKinematic());
    ExpectVec(hipsBody->velocity(), {0, 0, 300}, 1e-2f);
    // A fall: half way between the travel direction (+z) and the road's up.
    ExpectVec(fallen.body->velocity(), {0, 150, 150}, 1e-2f);
    // Only z is compared after this frame, since gravity may have changed y by then.
    Frame();
    EXPECT_NEAR(byOther.body->velocity().z, 300, 1e-2f);  // kept by the body without its collider
  }
}

// The knock-off from start to revive, at normal speed and in slow motion.
class KnockOffTimelineTest : public KnockOffTest, public ::testing::WithParamInterface<float> {};

// Walks each kind of knock-off through its states: halted at once, still halted just before the
// delay ends, computer steering restored first, the rest one frame later.
TEST_P(KnockOffTimelineTest, ByThePusherAndByAFall) {
  engine::Time::setTimeScale(GetParam());
  struct Kind {
    const char* what;
    bool fall;
    // Game seconds from the knock-off to the restore.
    double delay;
  };
  for (const Kind& kind : {Kind{"pusher", false, 10}, Kind{"fall", true, 3}}) {
    SCOPED_TRACE(kind.what);
    KnockableRig r = MakeRacer(kind.what, {{kind.fall ? 20.0f : -20.0f, 0, 0}});
    Frame();
    log.Clear();
    std::vector<std::string> events;
    bool onWhenReset = false;
    r.pushable->onDeath += [&] { events.push_back("onDeath"); };
    r.pushable->onDeathBy += [&] { events.push_back("onDeathBy"); };
    r.pushable->onDeathSelf += [&] { events.push_back("onDeathSelf"); };
    // The handler samples the racer's state while the event is being raised, which proves that
    // listeners of onReset find it already running again and open to another knock-off.
    r.pushable->onReset += [&] {
      events.push_back("onReset");
      onWhenReset = r.mover->enabled() && r.follower->enabled() && !r.pushable->IsPushing();
    };
    const double start = engine::Time::timeAsDouble();
    if (kind.fall)
      r.pushable->PushByNothing();
    else
      r.pushable->PushBy(MakePusher().GetComponent<engine::Rigidbody>());
    EXPECT_EQ(events, (std::vector<std::string>{"onDeath", kind.fall ? "onDeathSelf" : "onDeathBy"}));
    EXPECT_TRUE(r.pushable->IsPushing());
    EXPECT_FALSE(r.mover->enabled());
    EXPECT_FALSE(r.follower->enabled());
    EXPECT_FALSE(r.ai->enabled());
    EXPECT_FALSE(r.collider->enabled());
    EXPECT_EQ(r.mover->CurrentSpeed(), 0);

    // Stops at 9.95 s or 2.95 s to show that nothing is restored early. The frame loop after it
    // gives up one second past the delay, so a restore that never comes fails the test instead of
    // hanging it.
    UntilGameTime(start, kind.delay - 0.05);
    EXPECT_FALSE(log.Contains("ResetBeforePush"));
    EXPECT_FALSE(r.ai->enabled());
    while (!log.Contains("ResetBeforePush") && engine::Time::timeAsDouble() - start < kind.delay + 1) Frame();
    // The restore can land only on a frame, so it may be late by up to one frame of game time:
    // 1/60 s at normal speed, 1/120 s at half.
    const double gameFrame = kFrame * GetParam();
    EXPECT_GE(engine::Time::timeAsDouble() - start, kind.delay - 1e-4);
    EXPECT_LT(engine::Time::timeAsDouble() - start, kind.delay + gameFrame + 1e-4);
    // The restore runs first; mover, follower and collider come back a frame later.
    EXPECT_TRUE(log.Has("✅ ResetBeforePush: Character state restored before push."));
    EXPECT_TRUE(r.ai->enabled());
    EXPECT_FALSE(r.mover->enabled());
    EXPECT_TRUE(r.pushable->IsPushing());
    Frame();
    EXPECT_TRUE(r.mover->enabled());
    EXPECT_TRUE(r.follower->enabled());
    EXPECT_TRUE(r.collider->enabled());
    EXPECT_FALSE(r.pushable->IsPushing());
    if (kind.fall) {
      EXPECT_EQ(events.back(), "onReset");
      EXPECT_TRUE(onWhenReset);
    } else {
      EXPECT_EQ(events.size(), 2u);  // no onReset after a pusher
    }
    // Ready for the next knock-off.
    r.pushable->PushByNothing();
    EXPECT_TRUE(r.pushable->IsPushing());
    // The knock-off just started would still raise its events later, into handlers that hold
    // references to this round's locals, so the racer has to go before they do.
    world().Destroy(r.root);
    Frame();
  }
}

// At 0.5 the same delays take twice as many frames, which shows that they follow game time and not
// a frame count.
INSTANTIATE_TEST_SUITE_P(TimeScales, KnockOffTimelineTest, ::testing::Values(1.0f, 0.5f));

TEST_F(KnockOffTest, TheRagdollIsOnWhileKnockedOff) {
  KnockableRig r = MakeRacer("Racer");
  engine::SceneObject& character = Make("Character", r.root);
  auto* ragdoll = character.AddComponent<ZIVORagdollBlender>();
  r.pushable->ragdollBlender = ragdoll;
  Frames(3);  // the blender caches its pose
  r.pushable->PushByNothing();
  EXPECT_TRUE(ragdoll->IsRagdollEnabled());
  // Just past the fall's 3 s delay, with room for the extra frame the reset takes.
  Seconds(3.1f);
  EXPECT_FALSE(ragdoll->IsRagdollEnabled());
}

TEST_F(KnockOffTest, MissingReferencesAreWarnedOnceAndSkipped) {
  engine::SceneObject& player = Make("Player");
  engine::SceneObject& hazards = Make("Hazards", &player);
  auto* bare = hazards.AddComponent<PushableCharacter>();
  // The second round repeats the whole knock-off, so a warning given per knock-off would show up
  // twice in the exact list below.
  for (int round = 0; round < 2; ++round) {
    bare->PushByNothing();
    Seconds(3.1f);
    EXPECT_FALSE(bare->IsPushing());
  }
  const std::string head = "[PushableCharacter] Hazards: no ";
  // The order counts too: the first six are met when the racer is knocked off or restored, and
  // death comes last, with the revive.
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
            (std::vector<std::string>{
                head + "mover set; the racer is neither halted nor launched",
                head + "mainCollider set; the racer keeps its collider",
                head + "ragdollBlender set; the character stays animated",
                head + "targetRigidbody set; it is not launched",
                head + "hipsRigidbody set; it is not launched",
                head + "splineTripProcessor set; the track follower keeps following",
                head + "death set; the racer is not put back on the track",
            }));
  // The debug line does come once per round, and the absent computer steering is logged without
  // being a warning, since player racers have none.
  const std::vector<std::string> lines = log.Texts();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "debug____"), 2);  // under the player
  EXPECT_TRUE(log.Has("AI disabled or missing — skipping."));

  // A knock-off by a missing pusher raises its two events and stops there.
  RaiseCounter deaths(bare->onDeath);
  log.Clear();
  bare->PushBy(nullptr);
  EXPECT_EQ(deaths.count, 1);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"PushBy() called with null pusher."}));
  EXPECT_FALSE(bare->IsPushing());
}

}  // namespace
}  // namespace skate::testing
