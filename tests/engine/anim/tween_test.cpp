// Tweens and sequences over frames: delay, easing, loops and callbacks, at time scale 1 and 0, on
// scaled and real time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/time/time.h"
#include "tests/support/world_test.h"

using namespace engine;

namespace skate::testing {

namespace {
constexpr float kDt = 0.125f;  // exact in binary, so times land on the checks below
}

class TweenTest : public WorldTest, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Time::setTimeScale(GetParam());
  }
  // Runs frames until `seconds` of frame time have passed since the test began.
  void RunTo(float seconds) {
    while (world().time().unscaledTime + 1e-6 < seconds) world().Step(kDt);
  }
  bool running() const { return GetParam() > 0; }
};

TEST_P(TweenTest, TweenWithDelayEaseAndYoyoLoops) {
  float value = 0;
  std::vector<std::string> calls;
  Tween t = tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
                .SetDelay(0.5f)
                .SetEase(Ease::InQuad)
                .SetLoops(2, LoopType::Yoyo)
                .OnStepComplete([&] { calls.push_back("step"); })
                .OnComplete([&] { calls.push_back("done"); });
  // An unscaled twin runs through a time scale of 0.
  float real = 0;
  tweens::To([&] { return real; }, [&](float v) { real = v; }, 10.0f, 1.0f).SetEase(Ease::Linear).SetUnscaledTime();

  RunTo(0.5f);
  EXPECT_FLOAT_EQ(value, 0);
  EXPECT_FLOAT_EQ(real, 5);
  RunTo(1.0f);  // half way through the first loop: InQuad gives a quarter of the way
  EXPECT_FLOAT_EQ(value, running() ? 2.5f : 0);
  RunTo(1.5f);
  EXPECT_FLOAT_EQ(value, running() ? 10 : 0);
  EXPECT_EQ(calls, running() ? std::vector<std::string>{"step"} : std::vector<std::string>{});
  RunTo(2.0f);  // on the way back the curve runs backward
  EXPECT_FLOAT_EQ(value, running() ? 2.5f : 0);
  RunTo(2.5f);
  EXPECT_FLOAT_EQ(value, 0);
  EXPECT_EQ(t.IsActive(), !running());
  RunTo(4.0f);
  EXPECT_EQ(calls, running() ? (std::vector<std::string>{"step", "step", "done"}) : std::vector<std::string>{});
  EXPECT_FLOAT_EQ(real, 10);
  EXPECT_EQ(tweens::ActiveCount(), running() ? 0 : 1);
}

TEST_P(TweenTest, SequenceWithDelayIntervalCallbacksAndRestartLoops) {
  SceneObject& o = Make("Board");
  Transform& tr = o.transform();
  int cues = 0, loops = 0, done = 0;
  Sequence s = tweens::NewSequence();
  s.Append(tweens::Move(tr, {2, 0, 0}, 1.0f).SetEase(Ease::Linear))
      .Join(tweens::Scale(tr, 3.0f, 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.5f)
      .AppendCallback([&] { ++cues; })
      .Append(tweens::Move(tr, {2, 4, 0}, 1.0f).SetEase(Ease::OutQuad));
  s.SetDelay(0.25f).SetLoops(2, LoopType::Restart).OnStepComplete([&] { ++loops; }).OnComplete([&] { ++done; });
  EXPECT_DOUBLE_EQ(s.Duration(), 0.25 + 2 * 2.5);

  RunTo(0.25f);
  EXPECT_EQ(tr.position(), Vec3(0.0f));
  RunTo(0.75f);  // half way through the first move; the joined scale is done
  EXPECT_EQ(tr.position(), running() ? Vec3(1, 0, 0) : Vec3(0.0f));
  EXPECT_EQ(tr.localScale(), running() ? Vec3(3.0f) : Vec3(1.0f));
  RunTo(1.75f);  // the interval is over and the callback ran
  EXPECT_EQ(cues, running() ? 1 : 0);
  RunTo(2.25f);  // half way through the second move: OutQuad gives three quarters
  EXPECT_EQ(tr.position(), running() ? Vec3(2, 3, 0) : Vec3(0.0f));
  RunTo(2.75f);  // the second loop starts where the first one did: every tween rewound
  EXPECT_EQ(loops, running() ? 1 : 0);
  EXPECT_EQ(tr.position(), Vec3(0.0f));
  EXPECT_EQ(tr.localScale(), Vec3(1.0f));
  RunTo(2.875f);
  EXPECT_EQ(tr.position(), running() ? Vec3(0.25f, 0, 0) : Vec3(0.0f));
  EXPECT_EQ(tr.localScale(), running() ? Vec3(1.5f) : Vec3(1.0f));
  RunTo(6.0f);
  EXPECT_EQ(cues, running() ? 2 : 0);
  EXPECT_EQ(loops, running() ? 2 : 0);
  EXPECT_EQ(done, running() ? 1 : 0);
  EXPECT_EQ(tr.position(), running() ? Vec3(2, 4, 0) : Vec3(0.0f));
  EXPECT_EQ(s.IsActive(), !running());
}

INSTANTIATE_TEST_SUITE_P(TimeScale, TweenTest, ::testing::Values(1.0f, 0.0f),
                         [](const auto& info) { return info.param > 0 ? "Running" : "Paused"; });

class TweenControlTest : public WorldTest {};

TEST_F(TweenControlTest, KillCompletePauseAndDestroyedTargets) {
  SceneObject& a = Make("A");
  SceneObject& b = Make("B");
  int completed = 0;
  Color tint = Color::Black();
  tweens::To([&] { return tint; }, [&](const Color& c) { tint = c; }, Color(1, 0.5f, 0, 0), 2.0f)
      .SetEase(Ease::Linear);
  Tween ta = tweens::Move(a.transform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
  Tween tb = tweens::Move(b.transform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
  Frames(6, 0.125f);
  EXPECT_EQ(tint, Color(0.375f, 0.1875f, 0, 0.625f));
  tb.Pause();
  Frames(2, 0.125f);
  Vec3 held = b.transform().position();
  Frames(2, 0.125f);
  EXPECT_EQ(b.transform().position(), held);
  tb.Play();

  ta.Complete();
  EXPECT_EQ(a.transform().position(), Vec3(5, 0, 0));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(ta.IsActive());
  ta.Kill();  // on a finished tween: nothing

  // A tween whose transform is destroyed ends quietly.
  world().Destroy(&b);
  Frames(1);
  EXPECT_FALSE(tb.IsActive());
  EXPECT_EQ(completed, 1);

  // A tween in a sequence moves with it only; a started one cannot join a sequence.
  float v = 0;
  Tween inner = tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
  Sequence s = tweens::NewSequence();
  s.Append(inner);
  inner.Kill();
  EXPECT_TRUE(inner.IsActive());
  Frames(1, 0.125f);
  s.Append(tweens::To([&] { return v; }, [&](float x) { v = x; }, 2.0f, 1.0f));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "A sequence that has started takes no more tweens"));
  s.Kill();
  EXPECT_FALSE(inner.IsActive());
  EXPECT_EQ(tweens::KillAll(), 2) << "the colour tween and the refused one are left";
}

}  // namespace skate::testing
