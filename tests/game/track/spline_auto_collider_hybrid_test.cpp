// The spline mesh collider: a generated road's collider waits for its first delayed update, then
// follows every rebuild of the generator (its notification and the per-frame look at the filter),
// refuses unusable meshes, registers once however often it is enabled, and switches off a
// generator's own collider switch where the generator has one.

#include "game/track/spline_auto_collider_hybrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/reflect/type_builder.h"
#include "engine/spline/spline_computer.h"
#include "tests/support/world_test.h"

namespace {

using engine::LogLevel;
using engine::Mesh;
using engine::Physics;
using engine::RaycastHit;
using engine::Vec3;
using skate::SplineAutoColliderHybrid;

// A generator that carries its own collider switch, as a library extruder does.
class ExtruderWithCollider : public engine::SplineMeshGenerator {
  SKATE_TYPE(ExtruderWithCollider, engine::SplineMeshGenerator)

 public:
  bool collides() const { return generateCollider; }
  static void Bind(engine::TypeBuilder<ExtruderWithCollider>& t) {
    // The field is private and has no setter, so its registration under this name is the way other
    // code can reach the switch. The hybrid's message and the test's collides() both depend on
    // that.
    t.Field("generateCollider", &ExtruderWithCollider::generateCollider).Private().Serialized();
  }

 private:
  // Starts true, so a false read after activation proves that something switched it off.
  bool generateCollider = true;
};

SKATE_REGISTER_TYPE(ExtruderWithCollider)

std::string Tagged(const std::string& text) { return std::string(SplineAutoColliderHybrid::LOG_TAG) + text; }

// A 4 m wide road 20 m along +z from a spline computer and its mesh generator.
class AutoColliderTest : public skate::testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    road = &Make("Road");
    // Kept inactive while it is put together, so a test can still set fields on its components
    // before they start; Start() or the test itself activates it.
    road->SetActive(false);
    computer = road->AddComponent<engine::SplineComputer>();
    // The spline gets its points before the generator joins it, so the generator starts from a
    // complete path.
    SetHeight(0);
    generator = road->AddComponent<engine::SplineMeshGenerator>();
    // The spline runs along x = 0, so a width of 4 puts the edges at x = -2 and x = 2. Probes must
    // stay inside that.
    generator->width = 4;
  }

  // Lays both ends at the same height and rebuilds at once. Once the road is active, the
  // generator's new mesh is there when this returns, without a frame passing, and the tests rely
  // on that.
  void SetHeight(float y) {
    computer->SetPoints({engine::SplinePoint(Vec3(0, y, 0)), engine::SplinePoint(Vec3(0, y, 20))});
    computer->Rebuild();
  }

  // Adding the hybrid last and activating afterwards means it starts with the computer and
  // generator already beside it. No frame has run on return, so its delay is still ahead.
  SplineAutoColliderHybrid& Start() {
    auto* c = road->AddComponent<SplineAutoColliderHybrid>();
    road->SetActive(true);
    return *c;
  }

  static float HeightAt(float x, float z) {
    RaycastHit hit;
    // From y = 50 the ray covers heights down to -50, well around the heights used here. A miss
    // gives -1000, which no expected height comes near, so a missing collider fails the
    // comparison.
    if (!Physics::Raycast(Vec3(x, 50, z), Vec3(0, -1, 0), hit, 100)) return -1000;
    return hit.point.y;
  }

  engine::SceneObject* road = nullptr;
  engine::SplineComputer* computer = nullptr;
  engine::SplineMeshGenerator* generator = nullptr;
};

TEST_F(AutoColliderTest, WaitsForItsFirstUpdateThenFollowsEveryRebuild) {
  SplineAutoColliderHybrid& hybrid = Start();
  auto* collider = road->GetComponent<engine::MeshCollider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(hybrid.meshCollider.get(), collider);
  EXPECT_FALSE(collider->convex());
  EXPECT_TRUE(log.Has(Tagged(" MeshCollider đã được thêm")));
  EXPECT_TRUE(log.Has(Tagged(" Tìm thấy event: onMeshBuilt")));
  EXPECT_EQ(collider->sharedMesh(), nullptr);  // cleared when created

  // A rebuild before the first update is ignored.
  SetHeight(1);
  EXPECT_TRUE(log.Has(Tagged(" Bỏ qua update - chưa khởi tạo xong")));
  EXPECT_EQ(collider->sharedMesh(), nullptr);
  // Three frames are still short of the delay, so the per-frame look at the filter must hold back
  // as well, not only the notification.
  Frames(3);
  EXPECT_EQ(collider->sharedMesh(), nullptr);

  Frames(6);  // past 0.1 s
  EXPECT_TRUE(hybrid.isInitialized());
  EXPECT_TRUE(log.Has(Tagged(" Bắt đầu update collider sau delay")));
  EXPECT_EQ(collider->sharedMesh(), generator->mesh());
  // The height is 1, not 0: the rebuild ignored earlier is not lost, because the delayed update
  // takes the mesh the generator has by then.
  EXPECT_NEAR(HeightAt(0, 10), 1, 1e-3f);
  EXPECT_TRUE(log.Has(Tagged(" Cập nhật MeshCollider - Vertices: 22, Triangles: 20")));
  Frames(1);
  EXPECT_TRUE(log.Has(Tagged(" Phát hiện mesh mới qua Update() fallback")));  // the same mesh once more

  // Every rebuild hands out a new mesh; the collider has it within the same call.
  for (float y : {3.0f, -2.0f, 0.5f}) {
    // The Ref turns false once its mesh is destroyed, which a plain pointer could not show after
    // the frame below.
    engine::Ref<Mesh> before = generator->mesh();
    SetHeight(y);
    EXPECT_NE(generator->mesh(), before.get());
    // Checked before any frame runs, so the assignment must come from the generator's notification
    // and not from the poll.
    EXPECT_EQ(collider->sharedMesh(), generator->mesh());
    EXPECT_NEAR(HeightAt(1.5f, 15), y, 1e-3f);
    Frames(1);
    EXPECT_FALSE(before);  // the old mesh is gone, the collider is not left on it
    EXPECT_EQ(collider->sharedMesh(), generator->mesh());
  }
}

TEST_F(AutoColliderTest, ThePollFollowsAMeshSetOnTheFilterByHand) {
  SplineAutoColliderHybrid& hybrid = Start();
  Frames(10);
  Mesh& other = *generator->mesh();
  engine::Mesh& replacement = Mesh::Create(world(), "Hand");
  // A flat triangle at y = 7 around the origin, far above the road at 0, so the height probe tells
  // the two meshes apart.
  replacement.setVertices({Vec3(-5, 7, -5), Vec3(-5, 7, 5), Vec3(5, 7, 0)});
  replacement.SetTriangles({0, 1, 2}, 0);
  hybrid.meshFilter->setSharedMesh(&replacement);
  // Setting the filter raises no generator event, so the collider keeps the generated mesh until
  // the next frame's poll.
  EXPECT_EQ(hybrid.meshCollider->sharedMesh(), &other);
  Frames(1);
  EXPECT_EQ(hybrid.meshCollider->sharedMesh(), &replacement);
  EXPECT_NEAR(HeightAt(0, 0), 7, 1e-3f);
}

TEST_F(AutoColliderTest, UnusableMeshesClearTheColliderEachWithItsWarning) {
  struct Case {
    const char* name;
    std::function<void(Mesh&)> make;
    std::string warning;
  };
  const Case cases[] = {
      {"no vertices", [](Mesh&) {}, Tagged(" Mesh có 0 vertices")},
      {"no triangles", [](Mesh& m) { m.setVertices({Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1)}); },
       Tagged(" Mesh có 0 triangles")},
      {"five indices",
       [](Mesh& m) {
         m.setVertices({Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1)});
         // Five indices are not a multiple of three. The number in this warning is the index
         // count, not a count of triangles.
         m.SetTriangles({0, 1, 2, 0, 1}, 0);
       },
       Tagged(" Số triangles không hợp lệ: 5")},
      {"index past the end",
       [](Mesh& m) {
         m.setVertices({Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1)});
         // Three vertices allow indices 0 to 2, so 3 is the first one past the end.
         m.SetTriangles({0, 1, 3}, 0);
       },
       Tagged(" Triangle index không hợp lệ: 3")},
      {"NaN vertex",
       [](Mesh& m) {
         m.setVertices({Vec3(0), Vec3(NAN, 0, 0), Vec3(0, 0, 1)});
         m.SetTriangles({0, 1, 2}, 0);
       },
       Tagged(" Mesh bounds có giá trị NaN")},
      {"NaN bounds",
       [](Mesh& m) {
         m.setVertices({Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1)});
         m.SetTriangles({0, 1, 2}, 0);
         // The vertices are finite here; only the bounds set by hand carry the NaN, so checking
         // vertices alone would let this mesh through.
         m.setBounds(engine::Bounds(Vec3(0), Vec3(1, NAN, 1)));
       },
       Tagged(" Mesh bounds có giá trị NaN")},
      {"infinite vertex",
       [](Mesh& m) {
         m.setVertices({Vec3(0), Vec3(0, INFINITY, 0), Vec3(0, 0, 1)});
         m.SetTriangles({0, 1, 2}, 0);
       },
       Tagged(" Mesh bounds vô hạn")},
  };
  SplineAutoColliderHybrid& hybrid = Start();
  Frames(10);
  for (const Case& c : cases) {
    // A good mesh goes in first, so the null afterwards shows that the bad one cleared the
    // collider and not that it was empty already.
    hybrid.OnMesh(generator->mesh());
    ASSERT_NE(hybrid.meshCollider->sharedMesh(), nullptr);
    Mesh& bad = Mesh::Create(world(), c.name);
    c.make(bad);
    log.Clear();
    hybrid.OnMesh(&bad);
    EXPECT_EQ(hybrid.meshCollider->sharedMesh(), nullptr) << c.name;
    // The whole list is compared: the specific reason comes first, then the general refusal, and
    // no other warning. A mesh that tripped two checks would fail here.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{c.warning, Tagged(" Mesh không hợp lệ - bỏ qua update collider")}))
        << c.name;
  }
  log.Clear();
  hybrid.OnMesh(nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Warning, Tagged(" Mesh null!")));
}

TEST_F(AutoColliderTest, RegisteringAgainLeavesOneHandler) {
  SplineAutoColliderHybrid& hybrid = Start();
  Frames(10);
  EXPECT_EQ(generator->onMeshBuilt.Count(), 1u);
  // If each enable added a handler without removing the old one, the count would reach 4 here and
  // 5 after the direct TryRegister() call.
  for (int i = 0; i < 3; ++i) {
    hybrid.setEnabled(false);
    hybrid.setEnabled(true);
  }
  hybrid.TryRegister();
  EXPECT_EQ(generator->onMeshBuilt.Count(), 1u);
  int updates = 0;
  for (const std::string& line : log.Texts())
    if (line.find("Cập nhật MeshCollider") != std::string::npos) ++updates;
  // No frame runs between the two counts, so the poll adds nothing: one handler gives exactly one
  // more update line, and two would give two.
  SetHeight(2);
  int after = 0;
  for (const std::string& line : log.Texts())
    if (line.find("Cập nhật MeshCollider") != std::string::npos) ++after;
  EXPECT_EQ(after, updates + 1);
}

TEST_F(AutoColliderTest, SwitchesOffTheGeneratorsOwnColliderWhereItHasOne) {
  for (bool disable : {true, false}) {
    engine::SceneObject& other = Make("Extruded");
    other.SetActive(false);
    auto* c = other.AddComponent<engine::SplineComputer>();
    c->SetPoints({engine::SplinePoint(Vec3(0)), engine::SplinePoint(Vec3(0, 0, 5))});
    auto* extruder = other.AddComponent<ExtruderWithCollider>();
    auto* hybrid = other.AddComponent<SplineAutoColliderHybrid>();
    // Set while the object is inactive, because the switch is applied during activation.
    hybrid->disableSplineExtrudeCollider = disable;
    log.Clear();
    other.SetActive(true);
    EXPECT_EQ(extruder->collides(), !disable);
    EXPECT_EQ(log.Has(Tagged(" Đã tắt ExtruderWithCollider collider generation")), disable);
  }
  // The generator in use has no such switch: nothing is switched and nothing said.
  Start();
  // This relies on the loop ending with false: that round cleared the log and switched nothing, so
  // a message found here could only come from Start().
  EXPECT_FALSE(log.Contains("Đã tắt"));
}

TEST_F(AutoColliderTest, CommandsUpdateClearAndDescribe) {
  SplineAutoColliderHybrid& hybrid = Start();
  hybrid.ForceUpdateCollider();  // before the delay: initialises and assigns at once
  EXPECT_TRUE(hybrid.isInitialized());
  EXPECT_EQ(hybrid.meshCollider->sharedMesh(), generator->mesh());
  EXPECT_TRUE(log.Has(Tagged(" Collider đã được cập nhật thủ công!")));
  // No frame follows before the check, so the poll has no chance to act on the emptied collider.
  hybrid.ClearCollider();
  EXPECT_EQ(hybrid.meshCollider->sharedMesh(), nullptr);
  EXPECT_TRUE(log.Has(Tagged(" Collider đã được clear!")));
  hybrid.DebugMeshInfo();
  // The box follows from the road: 4 m wide gives an x extent of 2, 20 m long gives a centre at z
  // = 10 with an extent of 10, and a flat road has no height.
  EXPECT_TRUE(log.Has(Tagged(" === MESH INFO ===\nVertices: 22\nTriangles: 20\nBounds: Center: (0.00, 0.00, 10.00), "
                             "Extents: (2.00, 0.00, 10.00)\nValid: True")));
  hybrid.meshFilter->setSharedMesh(nullptr);
  hybrid.ForceUpdateCollider();
  EXPECT_TRUE(log.Has(LogLevel::Warning, Tagged(" Không thể update - MeshFilter hoặc Mesh null!")));
  hybrid.DebugMeshInfo();
  EXPECT_TRUE(log.Has(LogLevel::Warning, Tagged(" Không có mesh để debug!")));
}

TEST_F(AutoColliderTest, WithoutDebugLogsTheAutomaticPathIsSilent) {
  // Start() is not used because it activates at once, and the log switch has to be off before
  // activation writes its first lines.
  auto* hybrid = road->AddComponent<SplineAutoColliderHybrid>();
  hybrid->showDebugLogs = false;
  road->SetActive(true);
  Frames(10);
  SetHeight(4);
  Mesh& bad = Mesh::Create(world(), "Bad");
  // After the delayed update and a rebuild, an empty mesh takes the refusal path too, so its
  // warnings are covered as well as the ordinary messages.
  hybrid->OnMesh(&bad);
  EXPECT_FALSE(log.Contains("[SplineCollider]"));
}

}  // namespace
