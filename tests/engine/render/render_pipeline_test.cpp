// The full-screen pass hook: passes queued by a feature run for every camera once a frame, get the
// blended motion-blur strength and have their submitted command lists recorded.

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_settings.h"
#include "engine/reflect/type_builder.h"
#include "tests/support/world_test.h"

namespace {

using namespace engine;
using skate::testing::WorldTest;

// A blur pass in the usual shape: copy through the material into a temporary target and back.
class BlurPass : public RenderPass {
 public:
  // Doubles as the switch for the whole pass: BlurFeature queues nothing while this is null.
  Material* material = nullptr;
  // Set to false to make the pass keep its temporary target past cleanup, which the pipeline then
  // has to release with a warning.
  bool releaseTarget = true;
  // Starts outside the [0, 1] range of strengths, so a valid value here proves that Execute ran.
  float lastStrength = -1;

  BlurPass() { name = "MotionBlur"; }
  void OnCameraSetup(RenderContext& ctx) override { ctx.GetTemporaryTarget("_TempMotionBlurRT"); }
  void Execute(RenderContext& ctx) override {
    lastStrength = ctx.postProcess().motionBlurIntensity;
    CommandBuffer& cmd = ctx.GetCommandBuffer("MotionBlur");
    // The picture goes out through the material and comes back as a plain copy, because a target
    // should not be read and written in the same blit. The test relies on this order: command 0
    // carries the material, command 1 ends in the camera target.
    cmd.Blit(ctx.cameraColorTarget(), "_TempMotionBlurRT", material, 0);
    cmd.Blit("_TempMotionBlurRT", ctx.cameraColorTarget());
    ctx.ExecuteCommandBuffer(cmd);
    // The buffer is given back only after it was submitted. The test reads the commands later from
    // CameraFrame::submitted, not from this buffer.
    ctx.ReleaseCommandBuffer(cmd);
  }
  void OnCameraCleanup(RenderContext& ctx) override {
    if (releaseTarget) ctx.ReleaseTemporaryTarget("_TempMotionBlurRT");
  }
};

class BlurFeature : public RendererFeature {
  SKATE_TYPE(BlurFeature, RendererFeature)
 public:
  BlurPass pass;
  int created = 0;
  void Create() override { ++created; }
  void AddRenderPasses(PassQueue& queue, RenderContext&) override {
    // The queue gets a pointer to a member, so the feature must outlive the frames it renders in.
    if (pass.material) queue.EnqueuePass(&pass);
  }
};

}  // namespace

// The unnamed namespace is closed around this line so that the macro expands at global scope,
// where BlurFeature can still be named.
SKATE_REGISTER_TYPE(BlurFeature)

namespace {

class PipelineTest : public WorldTest {
 protected:
  // The world's assets take ownership; the reference stays usable as long as they keep the
  // feature.
  BlurFeature& MakeFeature() {
    return static_cast<BlurFeature&>(*world().assets().Keep(std::make_unique<BlurFeature>()));
  }
  // Each call builds its own profile and volume, so several calls give volumes that blend by
  // weight and priority. The override is returned so that a test can change it between frames.
  MotionBlur& MakeBlurVolume(float intensity, float weight, float priority) {
    VolumeProfile& profile = VolumeProfile::Create(world(), "Profile");
    MotionBlur& blur = profile.Add<MotionBlur>(world());
    blur.setIntensity(intensity);
    auto* v = Make("Volume").AddComponent<Volume>();
    v->profile = &profile;
    v->weight = weight;
    v->priority = priority;
    return blur;
  }
};

TEST_F(PipelineTest, PassRunsEachFrameForEachCameraWithTheBlendedBlurStrength) {
  Make("Main").AddComponent<Camera>();
  BlurFeature& feature = MakeFeature();
  feature.pass.material = &Material::Create(world(), "Blur");
  RenderPipeline::AddFeature(feature);
  // Adding the same feature again has no effect: Create has run once, and below only one command
  // list is submitted for the camera.
  RenderPipeline::AddFeature(feature);
  EXPECT_EQ(feature.created, 1);

  MakeBlurVolume(0.8f, 1.0f, 0);
  // The lower priority is applied first and gives 0.8; this one then moves it halfway to its own
  // value: 0.8 + (0.2 - 0.8) * 0.5 = 0.5.
  MotionBlur& strong = MakeBlurVolume(0.2f, 0.5f, 1);  // higher priority, half weight: 0.8 -> 0.5
  Frames(2);
  EXPECT_EQ(RenderPipeline::framesRendered(), 2u);
  // Two frames were rendered, but the record holds one entry per camera for the latest frame
  // alone.
  ASSERT_EQ(RenderPipeline::lastFrame().size(), 1u);
  const CameraFrame& frame = RenderPipeline::lastFrame()[0];
  EXPECT_FLOAT_EQ(frame.postProcess.motionBlurIntensity, 0.5f);
  EXPECT_FLOAT_EQ(feature.pass.lastStrength, 0.5f);
  ASSERT_EQ(frame.submitted.size(), 1u);
  EXPECT_EQ(frame.submitted[0].name, "MotionBlur");
  ASSERT_EQ(frame.submitted[0].commands.size(), 2u);
  EXPECT_EQ(frame.submitted[0].commands[0].destination, "_TempMotionBlurRT");
  EXPECT_EQ(frame.submitted[0].commands[0].material, feature.pass.material);
  EXPECT_EQ(frame.submitted[0].commands[1].destination, RenderContext::kCameraColorTarget);

  strong.setIntensity(3);  // used within [0, 1]
  strong.active = false;
  Frames(1);
  // With the stronger override inactive, only the first volume contributes, at full weight.
  EXPECT_FLOAT_EQ(RenderPipeline::lastFrame()[0].postProcess.motionBlurIntensity, 0.8f);

  Make("Second").AddComponent<Camera>();
  // The feature stays added but queues no pass, while each camera still gets its own frame record.
  feature.isActive = false;
  Frames(1);
  ASSERT_EQ(RenderPipeline::lastFrame().size(), 2u);
  EXPECT_TRUE(RenderPipeline::lastFrame()[1].passes.empty());
}

TEST_F(PipelineTest, FeatureWithoutMaterialQueuesNothingAndLeakedTargetsAreReleased) {
  Make("Main").AddComponent<Camera>();
  BlurFeature& feature = MakeFeature();
  RenderPipeline::AddFeature(feature);
  Frames(1);
  EXPECT_TRUE(RenderPipeline::lastFrame()[0].passes.empty());

  feature.pass.material = &Material::Create(world(), "Blur");
  feature.pass.releaseTarget = false;
  Frames(1);
  EXPECT_EQ(RenderPipeline::lastFrame()[0].passes, std::vector<std::string>{"MotionBlur"});
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Render pass 'MotionBlur' did not release its temporary target '_TempMotionBlurRT'."));
  RenderPipeline::RemoveFeature(feature);
  Frames(1);
  EXPECT_TRUE(RenderPipeline::lastFrame()[0].passes.empty());
}

TEST_F(WorldTest, EnvironmentLightingIsRefreshedFromTheSkyOnlyWhenAsked) {
  Material& day = Material::Create(world(), "Day");
  RenderSettings::setSkybox(&day);
  EXPECT_EQ(RenderSettings::environmentSource(), nullptr);
  RenderSettings::UpdateEnvironment();
  // Setting the skybox left the source null; it changes only with the explicit update, which is
  // also counted.
  EXPECT_EQ(RenderSettings::environmentSource(), &day);
  EXPECT_EQ(RenderSettings::environmentUpdates(), 1u);
}

}  // namespace
