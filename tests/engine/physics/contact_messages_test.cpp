// Collision and trigger messages: their order across steps, the contact data they carry, the exits
// of colliders that go away, and the layer collision matrix.

#include <gtest/gtest.h>

#include "engine/reflect/type_builder.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::Rigidbody;
using engine::Vec3;
using skate::testing::ContactJournal;
using skate::testing::PhysicsTest;

using Lines = std::vector<std::string>;

// The journal starts each line with the fixed step count, so "14 trigger enter Runner" gives 14.
// std::stoi throws if the text before the first space is not a number.
int StepOf(const std::string& line) { return std::stoi(line.substr(0, line.find(' '))); }

// Fails on purpose in the middle of message delivery, so a test can check that the exception is
// logged and that the next receiver on the same object still gets its message.
class Thrower : public engine::Behaviour {
  SKATE_TYPE(Thrower, engine::Behaviour)
 public:
  void OnTriggerEnter(engine::Collider&) override { throw std::runtime_error("boom"); }
};

// Destroys whatever enters, at once.
class Crusher : public engine::Behaviour {
  SKATE_TYPE(Crusher, engine::Behaviour)
 public:
  // The other object is gone when this returns, so nothing may touch `other` afterwards, neither
  // here nor in whatever delivers the message to later receivers.
  void OnTriggerEnter(engine::Collider& other) override { world().DestroyImmediate(&other.sceneObject()); }
};

// Kept outside the component because the counters die with their world, and the total is read
// after that. It is shared by all instances, so a test has to zero it before use.
int g_exits = 0;
class ExitCounter : public engine::Behaviour {
  SKATE_TYPE(ExitCounter, engine::Behaviour)
 public:
  void OnCollisionExit(const engine::Collision&) override { ++g_exits; }
};

}  // namespace

SKATE_REGISTER_TYPE(Thrower)
SKATE_REGISTER_TYPE(Crusher)
SKATE_REGISTER_TYPE(ExitCounter)

namespace {

TEST_F(PhysicsTest, TriggerEnterStaysAndExitFollowEachOtherStepByStep) {
  engine::BoxCollider& zone = StaticBox("Zone", Vec3(0, 0, 0), Vec3(1, 1, 1));
  zone.setIsTrigger(true);
  auto* zoneJournal = zone.sceneObject().AddComponent<ContactJournal>();
  Rigidbody& runner = Ball("Runner", Vec3(-2, 0, 0), 0.25f);
  runner.setUseGravity(false);
  runner.setVelocity(Vec3(5, 0, 0));  // 0.1 m per step: overlapping from x = -0.75 to 0.75
  auto* runnerJournal = runner.sceneObject().AddComponent<ContactJournal>();

  Steps(60);
  EXPECT_EQ(zoneJournal->Changes(), (Lines{"trigger enter Runner", "trigger exit Runner"}));
  EXPECT_EQ(runnerJournal->Changes(), (Lines{"trigger enter Zone", "trigger exit Zone"}));
  EXPECT_EQ(runner.velocity(), Vec3(5, 0, 0));  // triggers do not push

  // Enter, then a stay in every step, then the exit in the step after the last stay.
  const Lines& lines = zoneJournal->lines;
  ASSERT_GE(lines.size(), 3u);
  int enter = StepOf(lines.front());
  // The zone reaches 0.5 m from its centre and the ball adds 0.25 m, so touching starts at x =
  // -0.75. From -2 that is 1.25 m, or 12.5 steps of 0.1 m, which makes step 13 the first with
  // overlap; the upper bound leaves a little slack.
  EXPECT_GE(enter, 13);
  EXPECT_LE(enter, 15);
  // Skips the enter at the front and the exit at the back. Each line between must carry the next
  // step number: with an enter at 13, lines[1] is "14 trigger stay Runner". A missed or doubled
  // stay would shift every number after it.
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    EXPECT_EQ(lines[i], std::to_string(enter + static_cast<int>(i)) + " trigger stay Runner");
  }
  EXPECT_EQ(lines.back(), std::to_string(enter + static_cast<int>(lines.size()) - 1) + " trigger exit Runner");
  // The overlap lasts about 15 steps and the exit adds one more line, so 14 allows for rounding at
  // both ends.
  EXPECT_GE(lines.size(), 14u);  // 1.5 m of overlap at 0.1 m per step
  EXPECT_EQ(runnerJournal->lines.size(), lines.size());
}

TEST_F(PhysicsTest, CollisionEnterCarriesContactDataForBothSides) {
  engine::BoxCollider& ground = StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  auto* groundJournal = ground.sceneObject().AddComponent<ContactJournal>();
  // The radius is 0.5, so the ball's underside starts 1.5 m above the ground's top face at y = 0.
  // It gets there after about 0.55 s, or 28 steps, and the rest of the 60 steps are spent in
  // contact.
  Rigidbody& ball = Ball("Ball", Vec3(1, 2, 3));
  auto* ballJournal = ball.sceneObject().AddComponent<ContactJournal>();
  auto* sphere = ball.GetComponent<engine::SphereCollider>();

  Steps(60);
  ASSERT_EQ(ballJournal->enters, 1);
  ASSERT_EQ(groundJournal->enters, 1);
  const engine::Collision& hit = ballJournal->enterReport;
  EXPECT_EQ(hit.collider, &ground);
  // The ground has no body, so the report has only a collider to offer, and object() still has to
  // lead to the ground's scene object. On the ground's side below, the body is set and object() is
  // the ball.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.object(), &ground.sceneObject());
  ASSERT_GE(hit.contactCount(), 1);
  EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f);  // from the ground toward the ball
  EXPECT_NEAR(hit.contacts[0].point.x, 1.0f, 0.05f);
  // The tolerance is wider than for x and z because the ball covers about 0.11 m in the step in
  // which it lands, so the contact may be found a little off the surface.
  EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.2f);
  EXPECT_NEAR(hit.contacts[0].point.z, 3.0f, 0.05f);
  EXPECT_EQ(hit.contacts[0].thisCollider, sphere);
  EXPECT_EQ(hit.contacts[0].otherCollider, &ground);
  // It fell 1.5 m: it met the ground at about 5.4 m/s, which the ground sees coming up at it.
  EXPECT_NEAR(hit.relativeVelocity.y, 5.4f, 0.4f);
  EXPECT_GT(hit.impulse.y, 0.0f);

  const engine::Collision& seen = groundJournal->enterReport;
  // The ground's report is the same contact seen from the other side: the collider, the body, the
  // normal and the relative velocity all swap or change sign.
  EXPECT_EQ(seen.collider, sphere);
  EXPECT_EQ(seen.rigidbody, &ball);
  EXPECT_EQ(seen.object(), &ball.sceneObject());
  EXPECT_NEAR(seen.contacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(seen.relativeVelocity.y, -hit.relativeVelocity.y, 1e-5f);
  EXPECT_GT(ballJournal->lines.size(), 2u);  // stays while it rests there

  // Lifts the ball well clear of the ground without a physics move. One step is enough for both
  // sides to notice that the contact is over.
  ball.transform().setPosition(Vec3(1, 5, 3));
  Steps(1);
  EXPECT_EQ(ballJournal->Changes(), (Lines{"collision enter Ground", "collision exit Ground"}));
  EXPECT_EQ(groundJournal->Changes(), (Lines{"collision enter Ball", "collision exit Ball"}));
  // Every collision message overwrites lastCollision and the exit came last, so this is the exit's
  // report: it names the other party but has no contact points.
  EXPECT_EQ(ballJournal->lastCollision.contactCount(), 0);
}

TEST_F(PhysicsTest, TriggerRidingABodyFollowsItAndReportsToBoth) {
  StaticBox("Post", Vec3(0, 0, 1.5f), Vec3(0.5f, 0.5f, 0.5f));  // beside the path, within the sensor's reach
  Rigidbody& cart = Ball("Cart", Vec3(-5, 0, 0), 0.5f);
  cart.setUseGravity(false);
  cart.setVelocity(Vec3(5, 0, 0));
  auto* cartJournal = cart.sceneObject().AddComponent<ContactJournal>();
  // The sensor has a collider but no body of its own, so its collider joins the cart's body. Its
  // trigger messages therefore go to the sensor's object and to the cart's.
  engine::SceneObject& sensor = Make("Sensor", &cart.sceneObject());
  auto* reach = sensor.AddComponent<engine::SphereCollider>();
  reach->setRadius(1.5f);
  reach->setIsTrigger(true);
  auto* sensorJournal = sensor.AddComponent<ContactJournal>();

  // The cart goes from x = -5 to 5. The post's near face is at z = 1.25, which the cart's own 0.5
  // m sphere never reaches, while the 1.5 m sensor overlaps it for about a metre on either side of
  // x = 0. Both the enter and the exit fall inside the run.
  Steps(100);
  EXPECT_EQ(reach->attachedRigidbody(), &cart);
  EXPECT_EQ(cartJournal->Changes(), (Lines{"trigger enter Post", "trigger exit Post"}));
  EXPECT_EQ(sensorJournal->Changes(), (Lines{"trigger enter Post", "trigger exit Post"}));
  EXPECT_NEAR(cart.velocity().x, 5.0f, 1e-4f);  // its own trigger never touches it
  EXPECT_NEAR(sensor.transform().position().x, cart.transform().position().x, 1e-5f);
}

TEST_F(PhysicsTest, DestroyedColliderSendsExitToWhatItTouched) {
  engine::BoxCollider& ground = StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  // Starts with a gap of 0.1 m, which takes about 7 steps to close, so the contact is well settled
  // after 20.
  Rigidbody& ball = Ball("Ball", Vec3(0, 0.6f, 0));
  auto* journal = ball.sceneObject().AddComponent<ContactJournal>();
  Steps(20);
  ASSERT_EQ(journal->Changes(), Lines{"collision enter Ground"});

  world().Destroy(&ground.sceneObject());  // outside a frame: at once
  // No step runs between the destruction and this check, so the exit is sent as part of it. The
  // journal reads the other object's name on arrival, which means the message must go out while
  // the ground can still be asked for it.
  EXPECT_EQ(journal->Changes(), (Lines{"collision enter Ground", "collision exit Ground"}));
  Steps(20);
  EXPECT_LT(ball.transform().position().y, 0.0f);  // nothing holds it any more
  EXPECT_EQ(journal->Changes().size(), 2u);
}

TEST_F(PhysicsTest, DeactivatedOrSwitchedOffTriggerPartiesSendExits) {
  engine::BoxCollider& zone = StaticBox("Zone", Vec3(0, 0, 0), Vec3(4, 4, 4));
  zone.setIsTrigger(true);
  auto* zoneJournal = zone.sceneObject().AddComponent<ContactJournal>();
  // The ball sits still at the centre of the zone, so they overlap without any movement. Each
  // enter or exit below can only come from switching one party off or on.
  Rigidbody& ball = Ball("Ball", Vec3(0, 0, 0));
  ball.setUseGravity(false);
  auto* ballJournal = ball.sceneObject().AddComponent<ContactJournal>();
  Steps(3);

  ball.sceneObject().SetActive(false);  // the inactive side hears nothing; the zone hears it leave
  EXPECT_EQ(zoneJournal->Changes(), (Lines{"trigger enter Ball", "trigger exit Ball"}));
  EXPECT_EQ(ballJournal->Changes(), Lines{"trigger enter Zone"});
  // Coming back counts as a new meeting: the zone hears a second enter, once a step has run to
  // find the overlap again.
  ball.sceneObject().SetActive(true);
  Steps(2);
  EXPECT_EQ(zoneJournal->Changes().back(), "trigger enter Ball");

  zone.setEnabled(false);  // both objects stay active: both hear it
  EXPECT_EQ(zoneJournal->Changes().back(), "trigger exit Ball");
  EXPECT_EQ(ballJournal->Changes().back(), "trigger exit Zone");
  // Compares the raw lines because Changes() leaves the stays out, and a stay from a disabled
  // trigger is just what this has to catch.
  size_t before = zoneJournal->lines.size();
  Steps(3);
  EXPECT_EQ(zoneJournal->lines.size(), before);
  zone.setEnabled(true);
  Steps(1);
  EXPECT_EQ(zoneJournal->Changes().back(), "trigger enter Ball");
}

TEST_F(PhysicsTest, ReceiverFailureIsLoggedAndOthersStillHear) {
  engine::BoxCollider& zone = StaticBox("Zone", Vec3(0, 0, 0), Vec3(4, 4, 4));
  zone.setIsTrigger(true);
  // Added ahead of the journal, so the journal stands behind the receiver that throws.
  zone.sceneObject().AddComponent<Thrower>();
  auto* journal = zone.sceneObject().AddComponent<ContactJournal>();
  Ball("Ball", Vec3(0, 0, 0)).setUseGravity(false);
  Steps(1);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Exception in OnTriggerEnter of 'Zone': boom"));
  EXPECT_EQ(journal->Changes(), Lines{"trigger enter Ball"});
}

TEST_F(PhysicsTest, ReceiverMayDestroyTheOtherPartyMidMessage) {
  engine::BoxCollider& zone = StaticBox("Zone", Vec3(0, 0, 0), Vec3(4, 4, 4));
  zone.setIsTrigger(true);
  zone.sceneObject().AddComponent<Crusher>();
  // Hears only the exits the crushed send as they go: their enters stopped at the crusher.
  auto* later = zone.sceneObject().AddComponent<ContactJournal>();
  Rigidbody& ball = Ball("Ball", Vec3(0, 0, 0));
  ball.setUseGravity(false);
  ball.sceneObject().AddComponent<ContactJournal>();
  // Also inside the zone, which reaches to x = 2, so two enters are due in the same step.
  // Destroying the first ball while its message is being delivered must not lose or upset the
  // second.
  Ball("Other", Vec3(1, 0, 0)).setUseGravity(false);
  Steps(2);
  EXPECT_EQ(world().FindObject("Ball"), nullptr);
  EXPECT_EQ(world().FindObject("Other"), nullptr);
  EXPECT_EQ(later->Changes(), (Lines{"trigger exit Ball", "trigger exit Other"}));
  // Only the zone's own collider is left; the crushed balls must not leave theirs behind in the
  // physics world.
  EXPECT_EQ(physics().colliderCount(), 1u);
}

// Uses no fixture because the world has to end inside the test: `w` is destroyed at the closing
// brace of the inner block, and the count is read after that.
TEST(PhysicsTeardown, EndingTheWorldSendsNoExits) {
  engine::LogCapture quiet;
  g_exits = 0;
  {
    engine::World w;
    engine::SceneObject& ground = w.CreateObject("Ground");
    ground.transform().setPosition(Vec3(0, -0.5f, 0));
    ground.AddComponent<engine::BoxCollider>()->setSize(Vec3(10, 1, 10));
    ground.AddComponent<ExitCounter>();
    engine::SceneObject& ball = w.CreateObject("Ball");
    ball.transform().setPosition(Vec3(0, 0.5f, 0));
    ball.AddComponent<engine::SphereCollider>();
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<ExitCounter>();
    // Half a second is 25 steps of 0.02 s. Even a full 0.5 m drop takes only about 0.32 s, so the
    // two are in contact when the world ends.
    w.Run(0.5f, 0.02f);
  }
  EXPECT_EQ(g_exits, 0);
}

constexpr int kLayerA = 10, kLayerGround = 11, kLayerB = 12;

TEST_F(PhysicsTest, LayerCollisionMatrixDecidesWhatMeets) {
  StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), kLayerGround);
  Rigidbody& ghost = Ball("Ghost", Vec3(-5, 1, 0));
  // Ball() takes no layer, so the layer changes after the collider was made, and the change has to
  // count from the first step on.
  ghost.sceneObject().setLayer(kLayerA);
  Rigidbody& solid = Ball("Solid", Vec3(5, 1, 0));
  solid.sceneObject().setLayer(kLayerB);
  physics().IgnoreLayerCollision(kLayerGround, kLayerA);
  // The pair was set as ground and A but is asked for as A and ground: the order of the two layers
  // makes no difference.
  EXPECT_TRUE(physics().GetIgnoreLayerCollision(kLayerA, kLayerGround));
  EXPECT_FALSE(physics().GetIgnoreLayerCollision(kLayerB, kLayerGround));
  Steps(60);
  // In 1.2 s of free fall it drops about 7 m, from y = 1 to roughly -6, so -2 can't be mistaken
  // for slow sinking into the ground.
  EXPECT_LT(ghost.transform().position().y, -2.0f);
  EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.02f);

  // Ignoring a pair that touches ends the contact: an exit, then the fall.
  auto* journal = solid.sceneObject().AddComponent<ContactJournal>();
  // The ball landed before this journal was added, so no enter is recorded, and the exit is the
  // first change it can report.
  Steps(1);
  physics().IgnoreLayerCollision(kLayerB, kLayerGround);
  Steps(30);
  EXPECT_EQ(journal->Changes(), Lines{"collision exit Ground"});
  EXPECT_LT(solid.transform().position().y, 0.0f);
}

TEST_F(PhysicsTest, MatrixAppliesToEachColliderOfABody) {
  StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), kLayerGround);
  physics().IgnoreLayerCollision(kLayerGround, kLayerA);
  engine::SceneObject& cart = Make("Cart");
  cart.transform().setPosition(Vec3(0, 2, 0));
  auto* body = cart.AddComponent<Rigidbody>();
  // "High" holds the cart up from one side only, at x = 1. With free rotation the cart would tip
  // over and its height would say nothing about which box carries it.
  body->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
  auto* cartJournal = cart.AddComponent<ContactJournal>();
  auto wheel = [&](const char* name, float x, float y, int layer) {
    engine::SceneObject& o = Make(name, &cart);
    o.setLayer(layer);
    o.transform().setLocalPosition(Vec3(x, y, 0));
    auto* box = o.AddComponent<engine::BoxCollider>();
    box->setSize(Vec3(1, 1, 1));
    return box;
  };
  wheel("Low", -1, -1, kLayerA);  // passes through the ground
  engine::BoxCollider* high = wheel("High", 1, 0, kLayerB);
  auto* highJournal = high->sceneObject().AddComponent<ContactJournal>();

  Steps(120);
  // "High" reaches 0.5 m below the pivot, so the cart rests at y = 0.5. "Low" reaches 1.5 m below
  // it and would stop the cart at 1.5 if it met the ground.
  EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.03f);  // held by "High" alone
  ASSERT_EQ(cartJournal->enters, 1);
  // The cart has no collider of its own; it hears the message through its body, and thisCollider
  // tells which child made the contact.
  EXPECT_EQ(cartJournal->enterReport.contacts[0].thisCollider, high);
  EXPECT_EQ(highJournal->Changes(), Lines{"collision enter Ground"});
}

}  // namespace
