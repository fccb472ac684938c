/*
 * Records the callbacks a racer mover raises and prepares racers that tests can drive step by
 * step. Watch adds handlers that append to one shared list, and the query methods read that list
 * back by name, as text or as typed first arguments. SetUp loads the road scene and fills the
 * fixture's pointers, while Spawn adds further racers from the template. JoinFollower then closes
 * the loop between a racer and its follower, so a velocity or direction the mover raises comes
 * back to it through the follower.
 */
#include "tests/game/behaviours/mover_test_kit.h"

#include <algorithm>
#include <span>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"
#include "tests/support/racer_data_off.h"

namespace skate::testing {

using engine::Value;
using engine::Vec3;

// An empty list of names selects every event. The handlers capture this log by pointer, so the log
// has to outlive any raise of the mover's callbacks.
void MoverCallbackLog::Watch(ZIVOMoveWithAccelerationRB& mover, std::vector<std::string> names) {
  for (const engine::EventInfo* e : mover.type()->Events()) {
    if (!names.empty() && std::find(names.begin(), names.end(), e->name) == names.end()) continue;
    std::string name = e->name;
    // The name is captured by value and the arguments are copied into a vector, because a span
    // does not own its elements and the record is read long after the raise.
    e->add(&mover, engine::DynamicHandler::Base([this, name](std::span<const Value> args) {
             raises_.push_back(Raise{name, std::vector<Value>(args.begin(), args.end())});
           }));
  }
}

std::vector<std::string> MoverCallbackLog::Names() const {
  std::vector<std::string> out;
  for (const Raise& r : raises_) out.push_back(r.name);
  return out;
}

std::vector<std::string> MoverCallbackLog::Lines() const {
  std::vector<std::string> out;
  for (const Raise& r : raises_) {
    std::string line = r.name + "(";
    // The separator goes before every argument but the first, so two arguments a and b give
    // "name(a, b)" and none gives "name()".
    for (size_t i = 0; i < r.args.size(); ++i) line += (i ? ", " : "") + r.args[i].ToString();
    out.push_back(line + ")");
  }
  return out;
}

int MoverCallbackLog::Count(std::string_view name) const {
  int n = 0;
  for (const Raise& r : raises_) n += r.name == name;
  return n;
}

// A raise of this name without arguments makes at(0) throw instead of being skipped, so ask only
// for callbacks that carry a float first.
std::vector<float> MoverCallbackLog::Floats(std::string_view name) const {
  std::vector<float> out;
  for (const Raise& r : raises_)
    if (r.name == name) out.push_back(r.args.at(0).asFloat());
  return out;
}

std::vector<Vec3> MoverCallbackLog::Vectors(std::string_view name) const {
  std::vector<Vec3> out;
  for (const Raise& r : raises_)
    if (r.name == name) out.push_back(r.args.at(0).asVector3());
  return out;
}

// Registration under these names is what lets the members be found by name. The strings have to
// match what a binder looks up.
void MoverTestFollower::Bind(engine::TypeBuilder<MoverTestFollower>& t) {
  t.Event("OnSplineSideDist", &MoverTestFollower::OnSplineSideDist);
  t.Event("OnSplineUp", &MoverTestFollower::OnSplineUp);
  t.Event("OnProcessedVelocity", &MoverTestFollower::OnProcessedVelocity);
  t.Event("OnProcessedDirection", &MoverTestFollower::OnProcessedDirection);
  t.Event("OnJoystickGenerated", &MoverTestFollower::OnJoystickGenerated);
  t.Method("ProcessVelocity", &MoverTestFollower::ProcessVelocity, {"velocity"});
  t.Method("ProcessDirection", &MoverTestFollower::ProcessDirection, {"direction"});
  t.Method("SetGround", &MoverTestFollower::SetGround, {"isGround"});
  t.Method("onMoving", &MoverTestFollower::onMoving, {"isStartMove"});
}

// The base set-up comes first because it prepares the world used here. Each pointer is asserted
// before its first use, and a fatal failure in SetUp keeps the test body from running.
void MoverTest::SetUp() {
  WorldTest::SetUp();
  ASSERT_TRUE(world().LoadScene("MoverTestRoad"));
  engine::SceneObject* racer = world().FindObject("Racer");
  ASSERT_NE(racer, nullptr);
  mover = racer->GetComponent<ZIVOMoveWithAccelerationRB>();
  body = racer->GetComponent<engine::Rigidbody>();
  ASSERT_NE(mover, nullptr);
  ASSERT_NE(body, nullptr);
  SwitchOffRacerData(*racer);
  mover->isPause = false;
}

ZIVOMoveWithAccelerationRB& MoverTest::Spawn(const Vec3& position, bool unpause) {
  auto* racer = world().assets().Load<engine::Template>("templates/Racer.json");
  EXPECT_NE(racer, nullptr);
  engine::SceneObject& o = world().Instantiate(*racer, position, engine::math::kIdentity);
  auto* m = o.GetComponent<ZIVOMoveWithAccelerationRB>();
  SwitchOffRacerData(o);
  // Pausing is set last and in both directions, so the template's own value never decides whether
  // the racer moves.
  m->isPause = !unpause;
  return *m;
}

// Two exchanges run in a ring: the mover raises a value, the follower answers with its own
// callback, and that answer calls the mover's setter. With velocityScale 0.5, a raised (0, 0, 10)
// comes back as (0, 0, 5).
MoverTestFollower& MoverTest::JoinFollower(ZIVOMoveWithAccelerationRB& racer) {
  auto& follower = *racer.sceneObject().AddComponent<MoverTestFollower>();
  follower.OnSplineSideDist.Subscribe(&racer, &ZIVOMoveWithAccelerationRB::UpdateSplineSideDist);
  follower.OnSplineUp.Subscribe(&racer, &ZIVOMoveWithAccelerationRB::setSplineUpVector);
  racer.onPreprocessingWithVelocity.Subscribe(&follower, &MoverTestFollower::ProcessVelocity);
  follower.OnProcessedVelocity.Subscribe(&racer, &ZIVOMoveWithAccelerationRB::SetVelocity);
  // The direction is read in track axes. With the default tangent and up, right() is (-1, 0, 0),
  // so (0.6, 0, 0.8) returns as (-0.6, 0, 0.8); the y part is dropped.
  racer.onPreprocessingDirection.Subscribe(&follower, &MoverTestFollower::ProcessDirection);
  follower.OnProcessedDirection.Subscribe(&racer, &ZIVOMoveWithAccelerationRB::SetDirection);
  racer.onStartMove.Subscribe(&follower, &MoverTestFollower::onMoving);
  racer.onGroundedChanged.Subscribe(&follower, &MoverTestFollower::SetGround);
  return follower;
}

// An unknown field fails the test with its name and yields an empty Value, so the caller carries
// on to its own check.
Value MoverTest::State(const ZIVOMoveWithAccelerationRB& racer, std::string_view field) {
  const engine::FieldInfo* f = racer.type()->FindField(field);
  EXPECT_NE(f, nullptr) << field;
  return f ? f->get(&racer) : Value();
}

void MoverTest::Place(ZIVOMoveWithAccelerationRB& racer, const Vec3& position) {
  // Through the transform, so that the mover's next step already reads the new position.
  racer.transform().setPosition(position);
  racer.GetComponent<engine::Rigidbody>()->setVelocity(Vec3(0.0f));
}

SKATE_REGISTER_TYPE(MoverTestFollower)

}  // namespace skate::testing
