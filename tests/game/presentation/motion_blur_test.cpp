// Speed blur: the strength table, the screen direction, what is written to the material, a frame
// without game time, the choice of the tracked object; the pipeline pass and its missing material.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/render_pipeline.h"
#include "engine/render/renderer_feature_list.h"
#include "engine/time/time.h"
#include "game/presentation/motion_blur/motion_blur_controller.h"
#include "game/presentation/motion_blur/motion_blur_feature.h"
#include "tests/game/presentation/presentation_test.h"

namespace presentation_test {
namespace {

using engine::Material;
using engine::Vec4;
using skate::MotionBlurController;
using skate::MotionBlurFeature;

struct StrengthCase {
  float speed;
  float strength;
};

class BlurStrength : public PresentationTest, public ::testing::WithParamInterface<StrengthCase> {};

TEST_P(BlurStrength, EasesOutBetweenTheThresholds) {
  // No material is needed, because no frame runs and only the speed-to-strength function is
  // called.
  MotionBlurController& c = Add<MotionBlurController>("Camera");
  EXPECT_NEAR(c.StrengthFor(GetParam().speed), GetParam().strength, 1e-5f);
}

// The curve runs from speed 0.5 to 20 and peaks at 0.65. For 10.25, t = 9.75 / 19.5 = 0.5, easing
// out gives 1 - 0.5 * 0.5 = 0.75, and 0.75 * 0.65 = 0.4875. Speed 35 shows that the strength stays
// at the peak beyond the upper threshold.
INSTANTIATE_TEST_SUITE_P(Defaults, BlurStrength,
                         ::testing::Values(StrengthCase{0, 0}, StrengthCase{0.5f, 0},  // at minSpeed: none
                                           StrengthCase{10.25f, 0.4875f},             // t = 0.5
                                           StrengthCase{20, 0.65f}, StrengthCase{35, 0.65f}));

class BlurTest : public PresentationTest {
 protected:
  // A camera looking along +z with the controller, tracking a racer.
  MotionBlurController& Controller() {
    material = &Material::Create(world(), "MotionBlur");
    racer = &Make("Racer").transform();
    cam = &MainCamera();
    MotionBlurController* c = nullptr;
    // The object is off while the component is added, so the material and target are in place
    // before it is enabled. A controller that starts without a material switches itself off.
    cam->sceneObject().SetActive(false);
    c = cam->sceneObject().AddComponent<MotionBlurController>();
    c->motionBlurMaterial = material;
    c->movementTarget = racer;
    cam->sceneObject().SetActive(true);
    // Lets the controller start with the racer at rest, so that the next move is measured from a
    // known position.
    Frame();
    return *c;
  }
  // Moves by one frame's share of the speed and then runs that frame, so a vector of length 30 is
  // seen by the controller as speed 30.
  void MoveRacer(const Vec3& perSecond) {
    racer->setPosition(racer->position() + perSecond * kFrame);
    Frame();
  }
  // These pointers stay null until Controller() fills them, so a test calls it before moving the
  // racer or reading the material.
  Material* material = nullptr;
  engine::Transform* racer = nullptr;
  engine::Camera* cam = nullptr;
};

TEST_F(BlurTest, AtRestNoStrengthAndNoDirection) {
  Controller();
  Frame();
  EXPECT_EQ(material->GetFloat("_BlurIntensity"), 0);
  EXPECT_EQ(material->GetVector("_VelocityVector"), Vec4(0.0f));
  // The fixed settings reach the material even while the strength is zero.
  EXPECT_EQ(material->GetInt("_BlurSamples"), 12);
  EXPECT_FLOAT_EQ(material->GetFloat("_CenterSharpness"), 0.15f);
  EXPECT_FLOAT_EQ(material->GetFloat("_EdgeSoftness"), 0.35f);
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "<color=green>Tracking: Racer</color>"));
}

TEST_F(BlurTest, SidewaysMotionWritesACappedDirectionAndLogsTheFrame) {
  Controller();
  // Speed 30 lies above the upper threshold of 20, hence the full 0.65 below.
  MoveRacer(Vec3(30, 0, 0));
  EXPECT_FLOAT_EQ(material->GetFloat("_BlurIntensity"), 0.65f);
  const Vec4 v = material->GetVector("_VelocityVector");
  // The material gets the direction scaled down to 0.08, while the log line below shows it at unit
  // length.
  EXPECT_NEAR(v.x, 0.08f, 1e-5f);
  EXPECT_NEAR(v.y, 0, 1e-5f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "<color=yellow>Speed: 30.00 | Intensity: 0.65 | Dir: (1.00, 0.00)"));
}

TEST_F(BlurTest, MotionAlongTheViewGivesFullStrengthButNoScreenDirection) {
  Controller();
  // The camera looks along +z, so this motion has no sideways or vertical part on the screen. The
  // strength follows speed alone and still reaches its peak.
  MoveRacer(Vec3(0, 0, 25));
  EXPECT_FLOAT_EQ(material->GetFloat("_BlurIntensity"), 0.65f);
  const Vec4 v = material->GetVector("_VelocityVector");
  EXPECT_NEAR(std::hypot(v.x, v.y), 0, 1e-6f);
}

TEST_F(BlurTest, AFrameWithoutGameTimeKeepsTheLastValues) {
  Controller();
  // Speed 12 gives a strength of about 0.54, between zero and the peak, so a reset to either end
  // would show up.
  MoveRacer(Vec3(12, 0, 0));
  const float strength = material->GetFloat("_BlurIntensity");
  // With no game time passing, a speed worked out as distance over time would be 0 / 0, which is
  // not a number. The frame must leave the material as it was.
  engine::Time::setTimeScale(0);
  Frame();
  EXPECT_EQ(material->GetFloat("_BlurIntensity"), strength);
  EXPECT_FALSE(std::isnan(material->GetVector("_VelocityVector").x));
}

TEST_F(PresentationTest, TheTrackedObjectFallsBackToTheParentOrTheCamera) {
  engine::SceneObject& racer = Make("Racer");
  Material& m = Material::Create(world(), "MotionBlur");
  // No movement target is set on either controller. This one has a parent and may use it; the one
  // below has neither, so it tracks its own transform and warns.
  auto& onRacer = AddConfigured<MotionBlurController>(
      "Chase Camera",
      [&](MotionBlurController& c) {
        c.motionBlurMaterial = &m;
        c.autoUseParent = true;
      },
      &racer);
  auto& alone = AddConfigured<MotionBlurController>("Lone Camera", [&](MotionBlurController& c) {
    c.motionBlurMaterial = &m;
  });
  Frame();
  EXPECT_EQ(onRacer.TrackingTransform(), &racer.transform());
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "<color=yellow>Auto tracking parent: Racer</color>"));
  EXPECT_EQ(alone.TrackingTransform(), &alone.transform());
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Chưa chọn movement target!"));
}

TEST_F(PresentationTest, WithoutAMaterialTheControllerSwitchesItselfOff) {
  MotionBlurController& c = Add<MotionBlurController>("Camera");
  Frame();
  // The missing material is reported once as an error and the component is disabled, rather than
  // running on without output.
  EXPECT_FALSE(c.enabled());
  EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                      "Motion Blur Material chưa được gán! Tạo Material từ shader và kéo vào field."));
}

class BlurPassTest : public PresentationTest {
 protected:
  // A feature asset put into effect by a feature list, and a camera to render.
  MotionBlurFeature& Feature(Material* material) {
    auto owned = std::make_unique<MotionBlurFeature>();
    owned->settings.motionBlurMaterial = material;
    // The world's assets take over ownership, so the raw pointer stays usable in the feature list
    // and in the test.
    auto* feature = static_cast<MotionBlurFeature*>(world().assets().Keep(std::move(owned)));
    // Without a camera there would be nothing to render, and the feature would have no frame to
    // add its pass to.
    MainCamera();
    AddConfigured<engine::RendererFeatureList>("Pipeline", [&](engine::RendererFeatureList& l) {
      l.features = {feature};
    });
    return *feature;
  }
};

TEST_F(BlurPassTest, EveryCameraDrawsThroughTheMaterialAndCopiesBack) {
  Material& m = Material::Create(world(), "MotionBlur");
  Feature(&m);
  Frame();
  const auto& frame = engine::RenderPipeline::lastFrame();
  // One entry per camera is expected, and this scene has only the main one.
  ASSERT_EQ(frame.size(), 1u);
  ASSERT_EQ(frame[0].submitted.size(), 1u);
  const engine::SubmittedCommands& cmd = frame[0].submitted[0];
  EXPECT_EQ(cmd.name, "MotionBlur");
  // The effect needs two copies because a target should not be read and written in the same draw:
  // first through the material into a temporary target, then back to the camera's colour.
  ASSERT_EQ(cmd.commands.size(), 2u);
  EXPECT_EQ(cmd.commands[0].source, engine::RenderContext::kCameraColorTarget);
  EXPECT_EQ(cmd.commands[0].destination, "_TempMotionBlurRT");
  EXPECT_EQ(cmd.commands[0].material.get(), &m);
  EXPECT_EQ(cmd.commands[0].pass, 0);
  EXPECT_EQ(cmd.commands[1].destination, engine::RenderContext::kCameraColorTarget);
  // No material on the way back means a plain copy, so the blur is applied only once.
  EXPECT_EQ(cmd.commands[1].material.get(), nullptr);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "did not release"));
}

TEST_F(BlurPassTest, WithoutAMaterialNothingIsDrawnAndEachFrameWarns) {
  MotionBlurFeature& f = Feature(nullptr);
  Frames(2);
  EXPECT_TRUE(engine::RenderPipeline::lastFrame().at(0).submitted.empty());
  // Two frames give two warnings, so the message repeats for as long as the material is missing.
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 2u);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Motion Blur Material chưa được gán!"));

  // The frames above submitted nothing, so the pass's own check is reached by calling Execute
  // directly with a context built by hand.
  engine::Camera& cam = *engine::Camera::main();
  engine::CameraFrame frame;
  engine::RenderContext context(cam, frame);
  f.pass()->Execute(context);  // a pass that lost its material
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Motion Blur Material is NULL in Execute!"));
}

}  // namespace
}  // namespace presentation_test
