/*
 * Adds the blur pass to the render queue and carries it out. The feature owns one pass object and
 * queues it only while a material is set; for a camera, the pass notes the colour target and
 * obtains a temporary one, blits through the material and back, then releases the temporary
 * target.
 */
#include "game/presentation/motion_blur/motion_blur_feature.h"

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

// The settings are held by reference, so they must outlive the pass, and a changed material is
// picked up at the next frame. The event is copied here, so a new value needs another Create.
MotionBlurFeature::MotionBlurPass::MotionBlurPass(const Settings& s) : settings(s) {
  renderPassEvent = s.renderPassEvent;
  name = kProfilerTag;
}

void MotionBlurFeature::MotionBlurPass::OnCameraSetup(engine::RenderContext& context) {
  source = context.cameraColorTarget();
  context.GetTemporaryTarget(tempRT);
}

void MotionBlurFeature::MotionBlurPass::Execute(engine::RenderContext& context) {
  engine::Material* material = settings.motionBlurMaterial.get();
  if (!material) {
    engine::Log::Error("Motion Blur Material is NULL in Execute!");
    return;
  }
  engine::CommandBuffer& cmd = context.GetCommandBuffer(profilerTag);
  // The image goes through a second target because a shader cannot reliably read the target it is
  // drawing to. The second blit copies the result back without the material.
  cmd.Blit(source, tempRT, material, 0);
  cmd.Blit(tempRT, source);
  context.ExecuteCommandBuffer(cmd);
  context.ReleaseCommandBuffer(cmd);
}

void MotionBlurFeature::MotionBlurPass::OnCameraCleanup(engine::RenderContext& context) {
  context.ReleaseTemporaryTarget(tempRT);
}

void MotionBlurFeature::Create() { motionBlurPass = std::make_unique<MotionBlurPass>(settings); }

void MotionBlurFeature::AddRenderPasses(engine::PassQueue& queue, engine::RenderContext&) {
  if (!settings.motionBlurMaterial) {
    engine::Log::Warning("Motion Blur Material chưa được gán!", this);
    return;
  }
  // Covers a call that comes before Create. The queue receives a plain pointer; ownership stays
  // with the feature.
  if (!motionBlurPass) Create();
  queue.EnqueuePass(motionBlurPass.get());
}

void MotionBlurFeature::Settings::Bind(engine::TypeBuilder<Settings>& t) {
  t.Field("renderPassEvent", &Settings::renderPassEvent);
  t.Field("motionBlurMaterial", &Settings::motionBlurMaterial);
}

void MotionBlurFeature::Bind(engine::TypeBuilder<MotionBlurFeature>& t) { t.Field("settings", &Self::settings); }

SKATE_REGISTER_TYPE_NAMED(MotionBlurFeature::Settings, "MotionBlurFeature::Settings")
SKATE_REGISTER_TYPE(MotionBlurFeature)

}  // namespace skate
