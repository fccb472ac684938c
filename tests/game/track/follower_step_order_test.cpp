// The follower and the racer's mover within one fixed step, joined by the binder as a racer
// template joins them: the mover, made before the follower, still works on this step's side
// distance and gets its velocity mapped in this step's track frame.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"
#include "game/foundation/binder/object_binder.h"
#include "tests/game/track/track_fixture.h"

namespace skate::testing {
namespace {

// The mover's side of the exchange, reduced to what the order shows.
class MoverStub : public engine::Behaviour {
  SKATE_TYPE(MoverStub, engine::Behaviour)
 public:
  engine::Callback<engine::Vec3> onPreprocessingWithVelocity;
  float splineSideDist = 0.0f;
  engine::Vec3 velocity{0.0f};
  std::vector<float> sideDistAtStep;
  std::vector<engine::Vec3> velocityAfterRequest;

  void UpdateSplineSideDist(float d) { splineSideDist = d; }
  void SetVelocity(engine::Vec3 v) { velocity = v; }

  static void Bind(engine::TypeBuilder<MoverStub>& t) {
    t.Method("UpdateSplineSideDist", &MoverStub::UpdateSplineSideDist, {"d"});
    t.Method("SetVelocity", &MoverStub::SetVelocity, {"v"});
    t.Event("onPreprocessingWithVelocity", &MoverStub::onPreprocessingWithVelocity);
  }

 protected:
  void OnFixedStep() override {
    sideDistAtStep.push_back(splineSideDist);
    velocity = engine::Vec3(-3, 0, 4);  // outward, toward the left edge
    onPreprocessingWithVelocity.Raise(velocity);
    velocityAfterRequest.push_back(velocity);
  }
};

}  // namespace
}  // namespace skate::testing

SKATE_REGISTER_TYPE_NAMED(skate::testing::MoverStub, "MoverStub")

namespace skate::testing {
namespace {

using engine::Vec3;

class FollowerStepOrderTest : public TrackTest {
 protected:
  static BindingData Event(engine::SceneObject& o, const char* source, const char* event, const char* target,
                           const char* method) {
    BindingData b;
    b.bindingType = BindingType::EventToMethod;
    b.sourceObject = &o;
    b.sourceComponent = source;
    b.sourceEvent = event;
    b.targetObject = &o;
    b.targetComponent = target;
    b.targetMethod = method;
    return b;
  }
};

TEST_F(FollowerStepOrderTest, TheMoverWorksInThisStepsTrackFrame) {
  SplineTripMerger& track = MakeMerger({&MakeRoad("Road", {Straight({0, 0, 0}, {0, 0, 200}, 2)})});
  engine::SceneObject& racer = Make("Racer");
  racer.SetActive(false);
  racer.transform().setPosition({-9.0f, 0, 50});  // 9 m left: inside 95 % of the 10 m half-width
  auto* mover = racer.AddComponent<MoverStub>();
  auto* follower = racer.AddComponent<SplineTripProcessor>();
  follower->data = &track;
  auto* binder = racer.AddComponent<ObjectBinder>();
  binder->bindings = {
      Event(racer, "SplineTripProcessor", "OnSplineSideDist", "MoverStub", "UpdateSplineSideDist"),
      Event(racer, "MoverStub", "onPreprocessingWithVelocity", "SplineTripProcessor", "ProcessVelocity"),
      Event(racer, "SplineTripProcessor", "OnProcessedVelocity", "MoverStub", "SetVelocity"),
  };
  racer.SetActive(true);
  Step();  // the binder joins its events at the end of its first frame
  mover->sideDistAtStep.clear();
  mover->velocityAfterRequest.clear();
  Step();
  racer.transform().setPosition({-9.8f, 0, 50.4f});  // now at the edge
  Step();
  racer.transform().setPosition({-2.0f, 0, 50.8f});
  Step();

  ASSERT_EQ(mover->sideDistAtStep.size(), 3u);
  EXPECT_NEAR(mover->sideDistAtStep[0], 9.0f, 1e-3f);
  EXPECT_NEAR(mover->sideDistAtStep[1], 9.8f, 1e-3f);
  EXPECT_NEAR(mover->sideDistAtStep[2], 2.0f, 1e-3f);
  // Answered inside the request; blocked exactly in the step that reached the edge.
  auto near = [](Vec3 a, Vec3 b) { return glm::distance(a, b) < 1e-4f; };
  EXPECT_TRUE(near(mover->velocityAfterRequest[0], {-3, 0, 4}));
  EXPECT_TRUE(near(mover->velocityAfterRequest[1], {0, 0, 5}));
  EXPECT_TRUE(near(mover->velocityAfterRequest[2], {-3, 0, 4}));
}

}  // namespace
}  // namespace skate::testing
