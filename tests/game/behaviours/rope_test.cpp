// Ropes: the hanging rope and its swing after its anchor moves, the bridge's pinned and carried ends
// and its lay-out, one-point chains, and cutting by a screen stroke into a second rope.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/line_renderer.h"
#include "game/behaviours/zivo_rope.h"
#include "game/behaviours/zivo_rope_bridge.h"
#include "tests/game/behaviours/kit_fixture.h"

namespace kit_test {
namespace {

namespace math = engine::math;

bool Finite(const rope::Chain& points) {
  for (const RopeSegment& p : points)
    if (!std::isfinite(p.posNow.x) || !std::isfinite(p.posNow.y) || !std::isfinite(p.posNow.z)) return false;
  return true;
}

float LongestGapError(const rope::Chain& points, float rest) {
  float worst = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i)
    worst = std::max(worst, std::fabs(math::Distance(points[i].posNow, points[i + 1].posNow) - rest));
  return worst;
}

class RopeTest : public KitTest {
 protected:
  // Runs the first frame's set-up without a fixed step.
  void SetUpOnly() { Frames(1, 0.001f); }

  ZIVORope& Hanging(engine::Transform* anchor) {
    return AddConfigured<ZIVORope>("Rope", Vec3(0), [&](ZIVORope& r) {
      r.sceneObject().AddComponent<engine::LineRenderer>();
      r.StartPoint = anchor;
    });
  }
  template <class Configure>
  ZIVORopeBridge& Bridge(Configure configure) {
    return AddConfigured<ZIVORopeBridge>("Bridge", Vec3(0), [&](ZIVORopeBridge& b) {
      b.sceneObject().AddComponent<engine::LineRenderer>();
      configure(b);
    });
  }
  // 17 points 0.25 m apart from (-2, 0, 0) to (2, 0, 0), both ends pinned, cut into copies of a template.
  ZIVORopeBridge& Span() {
    start = &Point("Start", Vec3(-2, 0, 0));
    end = &Point("End", Vec3(2, 0, 0));
    engine::Template& piece = world().CreateTemplate("RopePiece");
    auto* line = piece.root().AddComponent<engine::LineRenderer>();
    piece.root().AddComponent<ZIVORopeBridge>()->lineRenderer = line;
    return Bridge([&](ZIVORopeBridge& b) {
      b.StartPoint = start;
      b.EndPoint = end;
      b.segmentLength = 17;
      b.ropePrefab = &piece;
    });
  }
  // The stroke crossing point k of a horizontal rope from top to bottom, 3 px to its right.
  std::pair<Vec2, Vec2> StrokeAt(const ZIVORopeBridge& b, int k) {
    const Vec3 s = engine::Camera::main()->WorldToScreenPoint(b.points()[static_cast<size_t>(k)].posNow);
    return {Vec2(s.x + 3, s.y + 40), Vec2(s.x + 3, s.y - 40)};
  }
  engine::Transform* start = nullptr;
  engine::Transform* end = nullptr;
};

TEST_F(RopeTest, RopeHangsFromItsAnchorAtRestLength) {
  ZIVORope& r = Hanging(&Point("Anchor", Vec3(0, 4, 0)));
  SetUpOnly();
  ASSERT_EQ(r.points().size(), 35u);
  ExpectVec(r.points().back().posNow, Vec3(0, 4 - 8.5f, 0));
  Steps(100);
  // Straight down, a little stretched by its gravity term (added per step, unscaled by the step).
  EXPECT_NEAR(r.points().back().posNow.x, 0, 1e-4f);
  const float length = 4 - r.points().back().posNow.y;
  EXPECT_GT(length, 8.5f);
  EXPECT_LT(length, 8.5f * 1.1f);
  ExpectVec(r.points().front().posNow, Vec3(0, 4, 0));
  auto* line = r.GetComponent<engine::LineRenderer>();
  ASSERT_EQ(line->positionCount(), 35);
  EXPECT_EQ(line->GetPosition(34), r.points().back().posNow);
  EXPECT_EQ(line->startWidth, 0.1f);
}

TEST_F(RopeTest, RopeSwingsAfterItsAnchorMoves) {
  engine::Transform& anchor = Point("Anchor", Vec3(0, 4, 0));
  ZIVORope& r = Hanging(&anchor);
  r.segmentLength = 9;  // a 2 m rope
  Steps(10);
  const Vec3 top = r.points().front().posNow;
  anchor.setPosition(Vec3(1, 4, 0));
  Steps(1);
  ExpectVec(r.points().front().posNow, top + Vec3(1, 0, 0), 1e-6f);  // the first pass only, exactly
  EXPECT_LT(r.points().back().posNow.x, 0.5f);                      // the bottom lags behind

  float furthest = 0;
  bool cameBack = false;
  for (int i = 0; i < 300; ++i) {
    Steps(1);
    const float x = r.points().back().posNow.x;
    furthest = std::max(furthest, x);
    cameBack = cameBack || (furthest > 1.05f && x < 1);
  }
  EXPECT_GT(furthest, 1.05f);  // swings past the anchor ...
  EXPECT_TRUE(cameBack);       // ... and back
}

TEST_F(RopeTest, RopeWithoutAnchorStaysEmpty) {
  ZIVORope& r = Hanging(nullptr);
  Steps(3);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "StartPoint chưa gán!"));
  EXPECT_TRUE(r.points().empty());
}

TEST_F(RopeTest, BridgeWithAFreeEndLaysItselfDownAndSettlesTowardRestLength) {
  ZIVORopeBridge& b = Bridge([](ZIVORopeBridge&) {});
  SetUpOnly();
  ASSERT_EQ(b.points().size(), 35u);
  // Laid over 8.75 m (gaps of 0.257 m), then pulled toward 0.25 by the set-up passes.
  EXPECT_LT(LongestGapError(b.points(), 0.25f), 0.25f * 35 / 34 - 0.25f);
  const float length = b.points().front().posNow.y - b.points().back().posNow.y;
  EXPECT_LT(length, 8.75f);
  EXPECT_GT(length, 8.5f - 1e-3f);
}

TEST_F(RopeTest, PinnedEndsStayOnTheirPointsAndCarriedEndsFollowTheRope) {
  engine::Transform& s = Point("Start", Vec3(-1, 0, 0));
  engine::Transform& e = Point("End", Vec3(1, 0, 0));
  engine::Transform& carried = Point("Carried", Vec3(0, 0, 0));
  ZIVORopeBridge& pinned = Bridge([&](ZIVORopeBridge& b) {
    b.StartPoint = &s;
    b.EndPoint = &e;
    b.segmentLength = 12;  // longer than the span: it sags
  });
  ZIVORopeBridge& hanging = Bridge([&](ZIVORopeBridge& b) {
    b.StartPoint = &s;
    b.EndPoint = &carried;
    b.EndStatic = false;
    b.segmentLength = 5;
  });
  for (int i = 0; i < 20; ++i) {
    Steps(1);
    EXPECT_EQ(pinned.points().front().posNow, s.position());
    EXPECT_EQ(pinned.points().back().posNow, e.position());
    EXPECT_EQ(carried.position(), hanging.points().back().posNow);
  }
  EXPECT_LT(pinned.points()[6].posNow.y, -0.1f);  // the middle sags
  EXPECT_LT(carried.position().y, -0.5f);         // the carried point hangs below its start
}

TEST_F(RopeTest, FreeEndPointsTurnToLookAlongTheRope) {
  engine::Transform& s = Point("Start", Vec3(0, 0, 0));
  engine::Transform& e = Point("End", Vec3(0, 0, 2));
  Bridge([&](ZIVORopeBridge& b) {
    b.StartPoint = &s;
    b.StartFixRotation = false;
    b.EndPoint = &e;
    b.EndFixRotation = false;
    b.segmentLength = 9;
  });
  SetUpOnly();
  ExpectRotation(s.rotation(), math::kIdentity);           // toward the rope's next point: +z
  ExpectRotation(e.rotation(), math::Euler(0, 180, 0));   // from the far end back along it
}

TEST_F(RopeTest, OnePointChainsReadNothingPastTheirEnd) {
  engine::Transform& s = Point("Start", Vec3(0, 1, 0));
  engine::Transform& e = Point("End", Vec3(0, 0, 0));
  ZIVORopeBridge& single = Bridge([&](ZIVORopeBridge& b) {
    b.StartPoint = &s;
    b.StartFixRotation = false;
    b.EndPoint = &e;
    b.EndStatic = false;
    b.EndFixRotation = false;
    b.segmentLength = 1;
  });
  ZIVORopeBridge& none = Bridge([](ZIVORopeBridge& b) { b.segmentLength = 0; });
  Steps(5);
  ASSERT_EQ(single.points().size(), 1u);
  EXPECT_TRUE(Finite(single.points()));
  EXPECT_EQ(single.points().front().posNow, Vec3(0, 1, 0));
  EXPECT_EQ(e.position(), Vec3(0, 1, 0));  // carried onto the only point
  EXPECT_TRUE(none.points().empty());
}

TEST_F(RopeTest, StrokeCutsIntoTwoRopesEachKeepingOneEnd) {
  MainCamera(Vec3(0, 0, -1));
  ZIVORopeBridge& b = Span();
  SetUpOnly();
  const rope::Chain before = b.points();
  const auto [a, z] = StrokeAt(b, 8);

  ZIVORopeBridge* tail = b.CutRope(a, z);
  ASSERT_NE(tail, nullptr);
  EXPECT_TRUE(tail->createdFromCut());
  EXPECT_TRUE(tail->sceneObject().activeSelf());
  ASSERT_EQ(b.points().size(), 8u);
  ASSERT_EQ(tail->points().size(), 9u);
  EXPECT_EQ(b.segmentLength, 8);
  EXPECT_EQ(tail->segmentLength, 9);
  EXPECT_EQ(b.EndPoint, nullptr);
  EXPECT_FALSE(b.EndStatic);
  EXPECT_EQ(b.StartPoint, start);
  EXPECT_EQ(tail->StartPoint, nullptr);
  EXPECT_FALSE(tail->StartStatic);
  EXPECT_EQ(tail->EndPoint, end);
  EXPECT_TRUE(tail->EndStatic);
  ExpectVec(tail->points().back().posNow, before.back().posNow, 1e-5f);  // the far part, where it was
  EXPECT_EQ(tail->GetComponent<engine::LineRenderer>()->positionCount(), 9);
  EXPECT_EQ(b.GetComponent<engine::LineRenderer>()->positionCount(), 8);

  Steps(30);  // each part hangs from its own end
  EXPECT_EQ(tail->points().size(), 9u);  // its own first frame did not lay it out again
  EXPECT_EQ(tail->points().back().posNow, end->position());
  EXPECT_LT(tail->points().front().posNow.y, -0.5f);
  EXPECT_LT(b.points().back().posNow.y, -0.5f);
}

TEST_F(RopeTest, StrokesNearAnEndOrFarAwayCutNothing) {
  MainCamera(Vec3(0, 0, -1));
  ZIVORopeBridge& b = Span();
  SetUpOnly();
  const auto [a0, z0] = StrokeAt(b, 0);  // the first point decides, though others are close too
  EXPECT_EQ(b.CutRope(a0, z0), nullptr);
  const auto [a1, z1] = StrokeAt(b, 16);
  EXPECT_EQ(b.CutRope(a1, z1), nullptr);
  EXPECT_EQ(b.CutRope(Vec2(0, 99), Vec2(200, 99)), nullptr);
  EXPECT_EQ(b.points().size(), 17u);
  EXPECT_FLOAT_EQ(b.DistancePointToLine(Vec2(5, 5), Vec2(0, 0), Vec2(10, 0)), 5);
  EXPECT_FLOAT_EQ(b.DistancePointToLine(Vec2(13, 4), Vec2(0, 0), Vec2(10, 0)), 5);  // past the end
}

TEST_F(RopeTest, CutLeavingOnePointKeepsSimulatingSoundly) {
  MainCamera(Vec3(0, 0, -1));
  ZIVORopeBridge& b = Span();
  b.StartFixRotation = false;
  SetUpOnly();
  const auto [a, z] = StrokeAt(b, 1);
  ZIVORopeBridge* tail = b.CutRope(a, z);
  ASSERT_NE(tail, nullptr);
  ASSERT_EQ(b.points().size(), 1u);
  Steps(10);
  EXPECT_TRUE(Finite(b.points()));
  EXPECT_TRUE(Finite(tail->points()));
  EXPECT_EQ(b.points().front().posNow, start->position());
  EXPECT_EQ(b.GetComponent<engine::LineRenderer>()->positionCount(), 1);
}

TEST_F(RopeTest, TestModeCutsWhereTheMouseGoesDown) {
  MainCamera(Vec3(0, 0, -1));
  ZIVORopeBridge& b = Span();
  b.test = true;
  SetUpOnly();
  const Vec3 middle = engine::Camera::main()->WorldToScreenPoint(b.points()[8].posNow);
  engine::Input::MouseDown(Vec2(middle.x, middle.y + 30));  // across the rope's plane, nothing near
  Steps(1);
  EXPECT_FALSE(log.Has(engine::LogLevel::Info, "Rope cut at mouse position!"));
  engine::Input::MouseUp(Vec2(middle.x, middle.y + 30));
  Steps(1);
  engine::Input::MouseDown(Vec2(middle.x, middle.y + 2));
  Steps(1);
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Rope cut at mouse position!"));
  EXPECT_LT(b.points().size(), 17u);
  EXPECT_GT(b.points().size(), 1u);
}

TEST_F(RopeTest, TemplateWithoutABridgeCutsNothing) {
  MainCamera(Vec3(0, 0, -1));
  ZIVORopeBridge& b = Span();
  b.ropePrefab = &world().CreateTemplate("NotARope");
  SetUpOnly();
  const auto [a, z] = StrokeAt(b, 8);
  EXPECT_EQ(b.CutRope(a, z), nullptr);
  EXPECT_EQ(b.points().size(), 17u);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                      "[ZIVORopeBridge] The rope template NotARope has no ZIVORopeBridge on its root object; the rope "
                      "is not cut."));
}

}  // namespace
}  // namespace kit_test
