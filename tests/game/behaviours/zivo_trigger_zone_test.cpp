// The trigger zone: entries and collisions filtered by the right object's layer, with the positions
// and objects they report, the three switches, the layer operations, and a binding made by name.

#include "game/behaviours/zivo_trigger_zone.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "game/behaviours/zivo_damage_dealer.h"
#include "game/behaviours/zivo_health.h"
#include "tests/game/behaviours/zones_test_support.h"

namespace {

using engine::LayerMask;
using engine::SceneObject;
using engine::Vec3;

constexpr int kRacerLayer = 20;
constexpr int kBoardLayer = 21;

// What a zone reported, one line per callback, in raise order.
struct ZoneJournal {
  std::vector<std::string> lines;
  std::vector<Vec3> positions;
  std::vector<SceneObject*> others;
  std::optional<engine::Collision> lastRaw;

  void Attach(ZIVOTriggerZone& zone) {
    zone.OnEnterPosition.Subscribe([this](Vec3 p) { Position("enter", p); });
    zone.OnEnterSelf.Subscribe([this](SceneObject* o) { Object("enter self", o); });
    zone.OnEnterOther.Subscribe([this](SceneObject* o) { Other("enter other", o); });
    zone.OnCollisionEnterPosition.Subscribe([this](Vec3 p) { Position("collision enter", p); });
    zone.OnCollisionEnterSelf.Subscribe([this](SceneObject* o) { Object("collision enter self", o); });
    zone.OnCollisionEnterOther.Subscribe([this](SceneObject* o) { Other("collision enter other", o); });
    zone.OnCollisionEnterRaw.Subscribe([this](const engine::Collision& c) { Raw("collision enter raw", c); });
    zone.OnCollisionStayPosition.Subscribe([this](Vec3 p) { Position("collision stay", p); });
    zone.OnCollisionStaySelf.Subscribe([this](SceneObject* o) { Object("collision stay self", o); });
    zone.OnCollisionStayOther.Subscribe([this](SceneObject* o) { Other("collision stay other", o); });
    zone.OnCollisionStayRaw.Subscribe([this](const engine::Collision& c) { Raw("collision stay raw", c); });
    zone.OnCollisionExitPosition.Subscribe([this](Vec3 p) { Position("collision exit", p); });
    zone.OnCollisionExitSelf.Subscribe([this](SceneObject* o) { Object("collision exit self", o); });
    zone.OnCollisionExitOther.Subscribe([this](SceneObject* o) { Other("collision exit other", o); });
    zone.OnCollisionExitRaw.Subscribe([this](const engine::Collision& c) { Raw("collision exit raw", c); });
  }
  void Position(const char* what, Vec3 p) {
    lines.push_back(std::string(what) + " position");
    positions.push_back(p);
  }
  void Object(const char* what, SceneObject* o) { lines.push_back(std::string(what) + " " + (o ? o->name() : "none")); }
  void Other(const char* what, SceneObject* o) {
    Object(what, o);
    others.push_back(o);
  }
  void Raw(const char* what, const engine::Collision& c) {
    lines.push_back(what);
    lastRaw = c;
  }
  // The lines that begin with `prefix`, in order.
  std::vector<std::string> Of(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  size_t Count(const std::string& line) const {
    size_t n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }
};

class TriggerZoneTest : public zones_test::ZonesTest {
 protected:
  // Layer names are process-wide: a test that names a layer gives the old name back.
  void SetUp() override {
    ZonesTest::SetUp();
    savedName_ = engine::Layers::Name(kRacerLayer);
  }
  void TearDown() override {
    ZonesTest::TearDown();
    engine::Layers::SetName(kRacerLayer, savedName_);
  }

  // A static box zone; `solid` clears useAsTrigger before the zone is created.
  ZIVOTriggerZone& Zone(const std::string& name, const Vec3& position, const Vec3& size, bool solid = false) {
    engine::BoxCollider& box = Box(name, position, size);
    SceneObject& o = box.sceneObject();
    o.SetActive(false);
    auto* zone = o.AddComponent<ZIVOTriggerZone>();
    zone->useAsTrigger = !solid;
    o.SetActive(true);
    return *zone;
  }

 private:
  std::string savedName_;
};

TEST_F(TriggerZoneTest, AnEntryOnAnAcceptedLayerReportsTheNearestZonePointTheZoneAndTheEnteringObjectOnce) {
  ZIVOTriggerZone& zone = Zone("Zone", Vec3(0), Vec3(2));
  EXPECT_TRUE(zone.mainCollider->isTrigger());  // taken from the object and made a trigger
  zone.triggerLayers = LayerMask::Of(kRacerLayer);
  ZoneJournal journal;
  journal.Attach(zone);
  // Both pass the whole zone at 0.1 m a step; only the racer's layer is accepted.
  Ball("Racer", Vec3(-3, 0, 0), Vec3(5, 0, 0), kRacerLayer);
  Ball("Prop", Vec3(-3, 0, 0.6f), Vec3(5, 0, 0), kBoardLayer);

  Steps(80);
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"enter position", "enter self Zone", "enter other Racer"}));
  // The racer's centre was still outside the box: the nearest point is on its near face.
  ASSERT_EQ(journal.positions.size(), 1u);
  EXPECT_NEAR(journal.positions[0].x, -1.0f, 1e-4f);
  EXPECT_NEAR(journal.positions[0].y, 0.0f, 1e-4f);
  EXPECT_NEAR(journal.positions[0].z, 0.0f, 1e-4f);
}

// A racer's body sits on its root and its collider on a child of another layer: entries test the
// collider's own object, collisions the body's object, and each reports that object.
struct LayerCase {
  const char* name;
  bool solidZone;
  int acceptedLayer;  // -1: the default, empty masks
  const char* expectedOther;  // nullptr: nothing reported
};

class TriggerZoneLayerTest : public TriggerZoneTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(TriggerZoneLayerTest, FiltersByTheRightObjectsLayer) {
  const LayerCase& c = GetParam();
  ZIVOTriggerZone& zone = Zone("Zone", Vec3(0), Vec3(2), c.solidZone);
  if (c.acceptedLayer >= 0) {
    zone.AddTriggerLayer(c.acceptedLayer);
    zone.AddCollisionLayer(c.acceptedLayer);
  }
  ZoneJournal journal;
  journal.Attach(zone);

  SceneObject& racer = Make("Racer");
  racer.setLayer(kRacerLayer);
  racer.transform().setPosition(Vec3(-3, 0, 0));
  auto* body = racer.AddComponent<engine::Rigidbody>();
  body->setUseGravity(false);
  SceneObject& board = Make("Board", &racer);
  board.setLayer(kBoardLayer);
  board.AddComponent<engine::SphereCollider>()->setRadius(0.25f);
  body->setVelocity(Vec3(5, 0, 0));

  Steps(80);
  if (!c.expectedOther) {
    EXPECT_TRUE(journal.lines.empty());
    return;
  }
  const std::string other = c.expectedOther;
  ASSERT_FALSE(journal.others.empty());
  for (SceneObject* o : journal.others) EXPECT_EQ(o, other == "Racer" ? &racer : &board);
  if (c.solidZone) {
    EXPECT_EQ(journal.Of("collision enter"),
              (std::vector<std::string>{"collision enter position", "collision enter self Zone",
                                        "collision enter other " + other, "collision enter raw"}));
    EXPECT_TRUE(journal.Of("enter").empty());
    // The first contact lies on the zone's near face.
    EXPECT_NEAR(journal.positions.front().x, -1.0f, 0.05f);
  } else {
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"enter position", "enter self Zone", "enter other " + other}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layers, TriggerZoneLayerTest,
    ::testing::Values(LayerCase{"TriggerOnTheCollidersLayer", false, kBoardLayer, "Board"},
                      LayerCase{"TriggerIgnoresTheBodysLayer", false, kRacerLayer, nullptr},
                      LayerCase{"CollisionOnTheBodysLayer", true, kRacerLayer, "Racer"},
                      LayerCase{"CollisionIgnoresTheCollidersLayer", true, kBoardLayer, nullptr},
                      LayerCase{"EmptyMasksReportNothing", false, -1, nullptr},
                      LayerCase{"EmptyMasksReportNoCollision", true, -1, nullptr}),
    [](const ::testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

TEST_F(TriggerZoneTest, CollisionsReportEnterStaysAndExitWithContactOrPartyPositions) {
  ZIVOTriggerZone& ground = Zone("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), /*solid=*/true);
  ground.collisionLayers = LayerMask::Of(kRacerLayer);
  ground.useAsTrigger = true;  // written once, at creation: the collider stays solid
  ZoneJournal journal;
  journal.Attach(ground);
  engine::Rigidbody& ball = Ball("Ball", Vec3(1, 0.6f, 2), Vec3(0), kRacerLayer);
  ball.setUseGravity(true);

  Steps(60);
  EXPECT_FALSE(ground.mainCollider->isTrigger());
  std::vector<std::string> enter(journal.lines.begin(), journal.lines.begin() + 4);
  EXPECT_EQ(enter, (std::vector<std::string>{"collision enter position", "collision enter self Ground",
                                             "collision enter other Ball", "collision enter raw"}));
  // The contact point lies on the ground's top face below the ball.
  EXPECT_NEAR(journal.positions[0].x, 1.0f, 0.05f);
  EXPECT_NEAR(journal.positions[0].y, 0.0f, 0.05f);
  EXPECT_NEAR(journal.positions[0].z, 2.0f, 0.05f);
  EXPECT_GT(journal.Count("collision stay self Ground"), 40u);  // every step while it rests there
  EXPECT_EQ(journal.Count("collision stay other Ball"), journal.Count("collision stay raw"));
  ASSERT_TRUE(journal.lastRaw);
  EXPECT_EQ(journal.lastRaw->collider.get(), ball.sceneObject().GetComponent<engine::Collider>());
  EXPECT_GT(journal.lastRaw->contactCount(), 0);

  // Lifted away: the exit report has no contact point and carries the ball's own position.
  journal.lines.clear();
  journal.positions.clear();
  Vec3 exitBallPosition(0);
  ground.OnCollisionExitOther.Subscribe([&](SceneObject* o) { exitBallPosition = o->transform().position(); });
  ball.setPosition(Vec3(1, 5, 2));
  Steps(2);
  EXPECT_EQ(journal.Of("collision exit"),
            (std::vector<std::string>{"collision exit position", "collision exit self Ground",
                                      "collision exit other Ball", "collision exit raw"}));
  ASSERT_EQ(journal.positions.size(), 1u);
  EXPECT_EQ(journal.positions[0], exitBallPosition);
  EXPECT_GT(exitBallPosition.y, 4.0f);
}

// The master switch silences both sides; each side's own switch silences only that side.
struct SwitchCase {
  const char* name;
  bool isActive, enableTrigger, enableCollision;
  bool entries, collisions;
};

class TriggerZoneSwitchTest : public TriggerZoneTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(TriggerZoneSwitchTest, GateTheirSideOfTheReports) {
  const SwitchCase& c = GetParam();
  ZIVOTriggerZone& sensor = Zone("Sensor", Vec3(0, 0, 0), Vec3(2));
  ZIVOTriggerZone& wall = Zone("Wall", Vec3(0, 0, 10), Vec3(2), /*solid=*/true);
  for (ZIVOTriggerZone* z : {&sensor, &wall}) {
    z->AddTriggerLayer(kRacerLayer);
    z->AddCollisionLayer(kRacerLayer);
    z->SetActive(c.isActive);
    z->SetEnableTrigger(c.enableTrigger);
    z->SetEnableCollision(c.enableCollision);
  }
  ZoneJournal sensed, hit;
  sensed.Attach(sensor);
  hit.Attach(wall);
  Ball("Runner", Vec3(-3, 0, 0), Vec3(5, 0, 0), kRacerLayer);
  Ball("Rammer", Vec3(-3, 0, 10), Vec3(5, 0, 0), kRacerLayer);

  Steps(40);
  EXPECT_EQ(sensed.Count("enter other Runner"), c.entries ? 1u : 0u);
  EXPECT_EQ(hit.Count("collision enter other Rammer"), c.collisions ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Switches, TriggerZoneSwitchTest,
                         ::testing::Values(SwitchCase{"AllOn", true, true, true, true, true},
                                           SwitchCase{"Inactive", false, true, true, false, false},
                                           SwitchCase{"TriggerOff", true, false, true, false, true},
                                           SwitchCase{"CollisionOff", true, true, false, true, false}),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST_F(TriggerZoneTest, LayerOperationsWorkModulo32AndByName) {
  SceneObject& o = Make("Zone");
  auto* zone = o.AddComponent<ZIVOTriggerZone>();  // no collider: nothing to set up, nothing reported
  EXPECT_FALSE(zone->mainCollider);
  engine::Layers::SetName(kRacerLayer, "ZoneTestRacer");

  zone->AddTriggerLayer(33);
  EXPECT_EQ(zone->triggerLayers.bits, 1u << 1);
  zone->AddTriggerLayer("No Such Layer");
  EXPECT_EQ(zone->triggerLayers.bits, 1u << 1);
  zone->AddTriggerLayer("ZoneTestRacer");
  zone->AddTriggerLayer(-1);  // wraps to the last layer
  EXPECT_EQ(zone->triggerLayers.bits, (1u << 1) | (1u << kRacerLayer) | (1u << 31));
  zone->RemoveTriggerLayer(1);
  zone->RemoveTriggerLayer("ZoneTestRacer");
  zone->RemoveTriggerLayer("No Such Layer");
  EXPECT_EQ(zone->triggerLayers.bits, 1u << 31);

  zone->AddCollisionLayer("ZoneTestRacer");
  zone->AddCollisionLayer(36);
  EXPECT_EQ(zone->collisionLayers.bits, (1u << kRacerLayer) | (1u << 4));
  zone->RemoveCollisionLayer("Water");  // layer 4
  EXPECT_EQ(zone->collisionLayers.bits, 1u << kRacerLayer);
  zone->RemoveCollisionLayer(kRacerLayer + 32);
  EXPECT_EQ(zone->collisionLayers.bits, 0u);

  SceneObject& racer = Make("Racer");
  racer.setLayer(kRacerLayer);
  zone->AddCollisionLayer(kRacerLayer);
  EXPECT_TRUE(zone->CanCollide(&racer));
  EXPECT_FALSE(zone->CanTrigger(&racer));
  EXPECT_FALSE(zone->CanCollide(nullptr));
}

// Scenes join the zone's callbacks to other components by name: a hazard that hurts what enters it.
TEST_F(TriggerZoneTest, AnEntryBoundByNameDealsDamageToTheEnteringRacer) {
  ZIVOTriggerZone& hazard = Zone("Hazard", Vec3(0), Vec3(2));
  hazard.AddTriggerLayer(kRacerLayer);
  auto* dealer = hazard.sceneObject().AddComponent<ZIVODamageDealer>();
  dealer->damage = 30;
  BindEvent(hazard.sceneObject(), hazard.sceneObject(), "ZIVOTriggerZone", "OnEnterOther", hazard.sceneObject(),
            "ZIVODamageDealer", "dealDamage");
  engine::Rigidbody& racer = Ball("Racer", Vec3(-3, 0, 0), Vec3(5, 0, 0), kRacerLayer);
  auto* health = racer.sceneObject().AddComponent<ZIVOHealth>();

  Steps(60);
  EXPECT_EQ(health->health, 70);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

}  // namespace
