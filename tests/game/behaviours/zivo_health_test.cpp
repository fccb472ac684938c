// Health and damage: hits, death and its order, single and timed dealing runs with their hits and
// ends, ignored repeats, the target found on a child, and runs whose target or dealer goes away.

#include "game/behaviours/zivo_health.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/time.h"
#include "game/behaviours/zivo_damage_dealer.h"
#include "tests/support/world_test.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using Lines = std::vector<std::string>;

// Drives a health and a damage dealer through direct calls and stepped frames, and judges them by
// their fields and by the text lines their callbacks write. The Journal overloads append those
// lines to a list owned by the test, Only narrows the list to one kind of line, and the fixture
// builds both components and turns seconds into frames. The subscriptions hold a reference to the
// list, so it must outlive the last event raised.
std::string NameOf(SceneObject* o) { return o ? o->name() : "none"; }

// Every callback of a health, one line each, in raise order.
void Journal(ZIVOHealth& h, Lines& out) {
  h.OnTakeDamagePosition.Subscribe([&out](Vec3 p) { out.push_back("hurt at " + engine::math::ToString(p)); });
  h.OnTakeDamageSelf.Subscribe([&out](SceneObject* o) { out.push_back("hurt self " + NameOf(o)); });
  h.OnTakeDamageOther.Subscribe([&out](SceneObject* o) { out.push_back("hurt by " + NameOf(o)); });
  h.OnTakeDamageHealth.Subscribe([&out](int v) { out.push_back("hurt health " + std::to_string(v)); });
  h.OnTakeDamageDamage.Subscribe([&out](int v) { out.push_back("hurt damage " + std::to_string(v)); });
  h.OnDeadPosition.Subscribe([&out](Vec3 p) { out.push_back("dead at " + engine::math::ToString(p)); });
  h.OnDeadSelf.Subscribe([&out](SceneObject* o) { out.push_back("dead self " + NameOf(o)); });
  h.OnDeadOther.Subscribe([&out](SceneObject* o) { out.push_back("dead by " + NameOf(o)); });
  h.OnDeadDamage.Subscribe([&out](int v) { out.push_back("dead damage " + std::to_string(v)); });
}

// The dealer's callbacks, each line stamped with the scaled time in whole seconds.
void Journal(ZIVODamageDealer& d, Lines& out) {
  // Rounding to the nearest second hides the small error of summed 0.1 s frames: 2.9999 is still
  // stamped @3. The callbacks copy this lambda because it is a local, gone by the time they run.
  auto at = [] { return "@" + std::to_string(engine::math::RoundToInt(engine::Time::time())) + " "; };
  d.OnDealDamagePosition.Subscribe([&out, at](Vec3 p) { out.push_back(at() + "deal at " + engine::math::ToString(p)); });
  d.OnDealDamageSelf.Subscribe([&out, at](SceneObject* o) { out.push_back(at() + "deal self " + NameOf(o)); });
  d.OnDealDamageOther.Subscribe([&out, at](SceneObject* o) { out.push_back(at() + "deal to " + NameOf(o)); });
  d.OnDealDamageHealth.Subscribe([&out, at](int v) { out.push_back(at() + "deal health " + std::to_string(v)); });
  d.OnDealDamageDamage.Subscribe([&out, at](int v) { out.push_back(at() + "deal damage " + std::to_string(v)); });
  d.OnDeadPosition.Subscribe([&out, at](Vec3 p) { out.push_back(at() + "end at " + engine::math::ToString(p)); });
  d.OnDeadSelf.Subscribe([&out, at](SceneObject* o) { out.push_back(at() + "end self " + NameOf(o)); });
  d.OnDeadOther.Subscribe([&out, at](SceneObject* o) { out.push_back(at() + "end target " + NameOf(o)); });
  d.OnDeadDamage.Subscribe([&out, at](int v) { out.push_back(at() + "end damage " + std::to_string(v)); });
}

// Only the lines containing `part`.
Lines Only(const Lines& lines, const std::string& part) {
  Lines out;
  // The match is a plain substring anywhere in the line, so a part such as "end" must not also
  // occur in an object's name or in another kind of line.
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) out.push_back(l);
  return out;
}

class HealthTest : public skate::testing::WorldTest {
 protected:
  // The position differs from the dealer's (4, 0, 0), so a logged position tells which of the two
  // objects an event reported.
  ZIVOHealth& Target(const std::string& name, int health, SceneObject* parent = nullptr) {
    SceneObject& o = Make(name, parent);
    o.transform().setPosition(Vec3(1, 2, 3));
    auto* h = o.AddComponent<ZIVOHealth>();
    h->health = health;
    return *h;
  }
  // A duration of 0 gives a run that is over when dealDamage returns; a positive one needs frames
  // to reach its end.
  ZIVODamageDealer& Dealer(int damage, float duration) {
    SceneObject& o = Make("Spikes");
    o.transform().setPosition(Vec3(4, 0, 0));
    auto* d = o.AddComponent<ZIVODamageDealer>();
    d->damage = damage;
    d->duration = duration;
    return *d;
  }
  // Runs frames of 0.1 s until `seconds` of scaled time have passed.
  void RunFor(float seconds) { Frames(engine::math::RoundToInt(seconds * 10), 0.1f); }
};

TEST_F(HealthTest, HitsReportTheHealthBeforeTheFloorAndTheKillingHitReportsDeathAfterItsHurt) {
  ZIVOHealth& health = Target("Racer", 100);
  SceneObject& spikes = Make("Spikes");
  Lines lines;
  Journal(health, lines);

  health.takeDamage(40, &spikes);
  health.takeDamage(40, &spikes);
  EXPECT_EQ(Only(lines, "hurt health"), (Lines{"hurt health 60", "hurt health 20"}));
  lines.clear();
  health.takeDamage(40, &spikes);
  // The list was cleared before this hit, so it must match in full and in order. The hit takes 20
  // to -20: the event carries that raw value, while the stored health stops at 0.
  EXPECT_EQ(lines, (Lines{"hurt at (1.00, 2.00, 3.00)", "hurt self Racer", "hurt by Spikes", "hurt health -20",
                          "hurt damage 40", "dead at (1.00, 2.00, 3.00)", "dead self Racer", "dead by Spikes",
                          "dead damage 40"}));
  EXPECT_EQ(health.health, 0);
  EXPECT_FALSE(health.isAlive);

  // A dead health ignores every further hit.
  lines.clear();
  health.takeDamage(5, &spikes);
  health.takeDamage();
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(health.health, 0);
}

TEST_F(HealthTest, TheArgumentLessHitUsesTheDefaultDamageWithNoDealerAndNegativeDamageHeals) {
  ZIVOHealth& health = Target("Racer", 100);
  Lines lines;
  Journal(health, lines);
  health.takeDamage();
  EXPECT_EQ(health.health, 90);
  EXPECT_EQ(Only(lines, "hurt by"), (Lines{"hurt by none"}));
  // Damage is subtracted, so -50 takes 90 up to 140.
  health.takeDamage(-50, nullptr);
  EXPECT_EQ(health.health, 140);  // no upper bound
  EXPECT_TRUE(health.isAlive);
}

TEST_F(HealthTest, ASingleHitRunHitsAndEndsInsideTheCall) {
  ZIVOHealth& health = Target("Racer", 100);
  ZIVODamageDealer& dealer = Dealer(10, 0);
  Lines lines;
  Journal(dealer, lines);
  dealer.dealDamage(&health);
  // No frame is stepped between the call and this check, so the hit and the end must both have
  // been raised inside dealDamage.
  EXPECT_EQ(lines, (Lines{"@0 deal at (4.00, 0.00, 0.00)", "@0 deal self Spikes", "@0 deal to Racer",
                          "@0 deal health 90", "@0 deal damage 10", "@0 end at (4.00, 0.00, 0.00)",
                          "@0 end self Spikes", "@0 end target Racer", "@0 end damage 10"}));
  EXPECT_FALSE(dealer.isDealing);
  EXPECT_EQ(health.health, 90);
}

TEST_F(HealthTest, ATimedRunHitsOnceASecondEvenADeadTargetAndEndsAfterItsLastSecond) {
  ZIVOHealth& health = Target("Racer", 15);
  ZIVODamageDealer& dealer = Dealer(10, 3);
  Lines lines, healthLines;
  Journal(dealer, lines);
  Journal(health, healthLines);
  dealer.dealDamage(&health);
  EXPECT_TRUE(dealer.isDealing);
  dealer.dealDamage(&health);  // ignored while the run goes on

  // The extra half second puts the end at 3 s well inside the stepped time, so float rounding
  // cannot push it out.
  RunFor(3.5f);
  // The dealer reports the stored health: 15 goes to 5, then 5 - 10 shows as 0, not as the -5
  // before the floor. The hit at 2 s finds a dead target, yet the dealer still raises its own
  // events.
  EXPECT_EQ(Only(lines, "deal health"), (Lines{"@0 deal health 5", "@1 deal health 0", "@2 deal health 0"}));
  EXPECT_EQ(Only(lines, "end"), (Lines{"@3 end at (4.00, 0.00, 0.00)", "@3 end self Spikes", "@3 end target Racer",
                                       "@3 end damage 10"}));
  EXPECT_EQ(Only(healthLines, "dead damage"), (Lines{"dead damage 10"}));  // the second hit killed
  EXPECT_EQ(Only(healthLines, "hurt damage").size(), 2u);                  // the third was ignored
  EXPECT_FALSE(dealer.isDealing);

  // A new call after the end starts a new run.
  health.health = 100;
  // The first run left the health at 0 and dead, so both fields are put back by hand before it can
  // be hit again.
  health.isAlive = true;
  dealer.duration = 0;
  dealer.dealDamage(&health);
  EXPECT_EQ(health.health, 90);
}

TEST_F(HealthTest, ARunDealsCeilOfItsDurationHitsAndAPausedGameHoldsIt) {
  struct Case {
    float duration;
    int hits;
  };
  // Hits fall at 0, 1, 2 s and so on while the duration lasts: 2.5 gives three, and 0.4 only the
  // one at 0. The ceiling of -1 would give none, but a run makes at least one hit. A health of
  // 1000 keeps the target alive throughout.
  for (Case c : {Case{2.5f, 3}, Case{3, 3}, Case{0.4f, 1}, Case{-1, 1}}) {
    SCOPED_TRACE(c.duration);
    ZIVOHealth& health = Target("Racer", 1000);
    ZIVODamageDealer& dealer = Dealer(1, c.duration);
    dealer.dealDamage(&health);
    RunFor(5);
    EXPECT_EQ(health.health, 1000 - c.hits);
    EXPECT_FALSE(dealer.isDealing);
  }

  ZIVOHealth& health = Target("Racer", 1000);
  ZIVODamageDealer& dealer = Dealer(1, 3);
  dealer.dealDamage(&health);
  // At scale 0 the scaled time stands still, so only the hit made inside the call has landed.
  // RunFor counts frames instead of watching the clock, so it still returns.
  engine::Time::setTimeScale(0);
  RunFor(5);
  EXPECT_EQ(health.health, 999);
  EXPECT_TRUE(dealer.isDealing);
  engine::Time::setTimeScale(1);
  RunFor(5);
  // The pause lost nothing: the two hits still due land after it, taking 999 to 997.
  EXPECT_EQ(health.health, 997);
  EXPECT_FALSE(dealer.isDealing);
}

TEST_F(HealthTest, DealingToAnObjectFindsItsOwnOrAnActiveChildsHealthAndWarnsWithoutOne) {
  SceneObject& racer = Make("Racer");
  // The inactive child is added before Body, so a search that accepted inactive children could
  // meet it first. Its health staying at 100 shows it was passed over.
  SceneObject& hidden = Make("Hidden", &racer);
  hidden.AddComponent<ZIVOHealth>();
  hidden.SetActive(false);
  ZIVOHealth& body = Target("Body", 100, &racer);
  ZIVODamageDealer& dealer = Dealer(25, 0);

  dealer.dealDamage(&racer);
  EXPECT_EQ(body.health, 75);
  EXPECT_EQ(hidden.GetComponent<ZIVOHealth>()->health, 100);

  SceneObject& rock = Make("Rock");
  dealer.dealDamage(&rock);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Target và các node con không có ZIVOHealth!"));
  // The cast picks the overload taking an object, since a bare nullptr would fit the health
  // pointer as well. The count below stays at 1, so a null target is ignored without a warning,
  // unlike the rock.
  dealer.dealDamage(static_cast<SceneObject*>(nullptr));
  dealer.dealDamage();  // no targetHealth set: nothing
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);

  dealer.targetHealth = &body;
  dealer.dealDamage();
  // 75 less one hit of 25 is 50, so the earlier call made without a targetHealth dealt nothing to
  // this body.
  EXPECT_EQ(body.health, 50);
}

TEST_F(HealthTest, ARunWhoseTargetIsDestroyedHitsSilentlyAndStillEndsWithNoTarget) {
  ZIVOHealth& health = Target("Racer", 100);
  ZIVODamageDealer& dealer = Dealer(10, 3);
  Lines lines;
  Journal(dealer, lines);
  dealer.dealDamage(&health);
  RunFor(0.5f);
  // At 0.5 s the first hit has landed and the next is due at 1 s, so the run meets a missing
  // target twice, at 1 and 2 s.
  world().Destroy(&health.sceneObject());
  RunFor(3);
  EXPECT_EQ(Only(lines, "deal health"), (Lines{"@0 deal health 90"}));
  // Losing the target does not shorten the run. It ends at 3 s as planned and passes a null
  // object, which NameOf writes as "none".
  EXPECT_EQ(Only(lines, "end target"), (Lines{"@3 end target none"}));
  EXPECT_FALSE(dealer.isDealing);
}

TEST_F(HealthTest, ADealerDeactivatedDuringARunEndsItSilentlyAndCanDealAgain) {
  ZIVOHealth& health = Target("Racer", 100);
  ZIVODamageDealer& dealer = Dealer(10, 5);
  Lines lines;
  Journal(dealer, lines);
  dealer.dealDamage(&health);
  RunFor(1.5f);
  // At 1.5 s the hits at 0 and 1 s are done and three more would follow. Deactivation must clear
  // isDealing at once, or later calls would be ignored as repeats.
  dealer.sceneObject().SetActive(false);
  EXPECT_FALSE(dealer.isDealing);
  dealer.sceneObject().SetActive(true);
  // Long enough for the remaining hits to show if reactivation resumed the old run.
  RunFor(5);
  EXPECT_EQ(health.health, 80);  // the hits at 0 and 1 s only
  EXPECT_TRUE(Only(lines, "end").empty());

  dealer.duration = 0;
  dealer.dealDamage(&health);
  // 80 less one hit of 10: the dropped run does not block a new one.
  EXPECT_EQ(health.health, 70);
}

}  // namespace
