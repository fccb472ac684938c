/*
 * Runs the passes of the registered features for each camera and records what they submit.
 * AddFeature hooks Render into the world's frame loop; Render then lets the active features queue
 * passes per camera, sorts them and hands them to RunPass one by one. Passes write through a
 * RenderContext into the CameraFrame it refers to, and the finished frames stay in the world's
 * pipeline state until the next Render clears them.
 */
#include "engine/render/render_pipeline.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

struct PipelineState : WorldExtension {
  std::vector<Ref<RendererFeature>> features;
  std::vector<CameraFrame> lastFrame;
  uint64_t frames = 0;
  FrameStepId step = 0;
};

PipelineState& State() { return World::Current().extension<PipelineState>(); }

// A pass that throws skips its remaining steps and is not listed in the frame, but the sweep of
// temporary targets below still happens and the next pass still runs. Commands it had already
// submitted stay recorded.
void RunPass(RenderPass& pass, RenderContext& context, CameraFrame& frame) {
  try {
    pass.OnCameraSetup(context);
    pass.Execute(context);
    pass.OnCameraCleanup(context);
    frame.passes.push_back(pass.name);
  } catch (const std::exception& e) {
    Log::Error(fmt::format("Render pass '{}' failed: {}", pass.name, e.what()));
  }
  // This has to be a copy: temporaryTargets returns the context's own list, which
  // ReleaseTemporaryTarget shrinks while the loop runs.
  std::vector<std::string> leftover = context.temporaryTargets();
  for (const std::string& target : leftover) {
    Log::Warning(fmt::format("Render pass '{}' did not release its temporary target '{}'.", pass.name, target));
    context.ReleaseTemporaryTarget(target);
  }
}

}  // namespace

void CommandBuffer::Blit(const std::string& source, const std::string& destination, Material* material, int pass) {
  commands_.push_back({source, destination, Ref<Material>(material), pass});
}

const std::string& RenderContext::cameraColorTarget() const {
  static const std::string kTarget = kCameraColorTarget;
  return kTarget;
}

void RenderContext::GetTemporaryTarget(const std::string& name) {
  if (!HasTemporaryTarget(name)) temporaries_.push_back(name);
}
void RenderContext::ReleaseTemporaryTarget(const std::string& name) {
  std::erase(temporaries_, name);
}
bool RenderContext::HasTemporaryTarget(const std::string& name) const {
  return std::find(temporaries_.begin(), temporaries_.end(), name) != temporaries_.end();
}

CommandBuffer& RenderContext::GetCommandBuffer(const std::string& name) {
  // Each buffer has its own allocation, so references handed out earlier stay valid when the list
  // grows.
  buffers_.push_back(std::make_unique<CommandBuffer>(name));
  return *buffers_.back();
}
void RenderContext::ExecuteCommandBuffer(const CommandBuffer& buffer) {
  // The commands are copied, so the pass may clear or release its buffer right after submitting
  // it.
  frame_.submitted.push_back({buffer.name(), buffer.commands()});
}
void RenderContext::ReleaseCommandBuffer(CommandBuffer& buffer) {
  std::erase_if(buffers_, [&](const std::unique_ptr<CommandBuffer>& b) { return b.get() == &buffer; });
}

void RenderPipeline::AddFeature(RendererFeature& feature) {
  PipelineState& s = State();
  for (const Ref<RendererFeature>& f : s.features)
    if (f == &feature) return;
  feature.Create();
  s.features.emplace_back(&feature);
  // A step of 0 means none is registered yet; later features share the one registered here.
  if (s.step == 0) s.step = World::Current().AddFrameStep(FramePhase::Render, nullptr, [] { RenderPipeline::Render(); });
}

void RenderPipeline::RemoveFeature(RendererFeature& feature) {
  PipelineState& s = State();
  auto it = std::find_if(s.features.begin(), s.features.end(), [&](const Ref<RendererFeature>& f) { return f == &feature; });
  if (it == s.features.end()) return;
  // Taken off the list first, so the feature is no longer registered while Dispose runs.
  s.features.erase(it);
  feature.Dispose();
}

std::vector<RendererFeature*> RenderPipeline::features() {
  std::vector<RendererFeature*> out;
  for (const Ref<RendererFeature>& f : State().features)
    if (f) out.push_back(f.get());
  return out;
}

void RenderPipeline::Render() {
  PipelineState& s = State();
  // Features and blended volumes are read once, before the cameras, so a feature added or removed
  // by a pass counts from the next Render.
  std::vector<RendererFeature*> active = features();
  PostProcessState post = EvaluateVolumes();
  s.lastFrame.clear();
  for (Camera* camera : Camera::allCameras()) {
    CameraFrame frame;
    frame.camera = camera;
    frame.postProcess = post;
    RenderContext context(*camera, frame);
    PassQueue queue;
    for (RendererFeature* f : active)
      if (f->isActive) f->AddRenderPasses(queue, context);
    std::vector<RenderPass*> passes = queue.passes();
    // Passes queued at 600, 550 and 550 run as the two at 550, in queue order, and then the one at
    // 600.
    std::stable_sort(passes.begin(), passes.end(), [](const RenderPass* a, const RenderPass* b) {
      return static_cast<int>(a->renderPassEvent) < static_cast<int>(b->renderPassEvent);
    });
    for (RenderPass* p : passes) RunPass(*p, context, frame);
    // The move must wait until the passes are done, because the context writes into this frame.
    s.lastFrame.push_back(std::move(frame));
  }
  ++s.frames;
}

const std::vector<CameraFrame>& RenderPipeline::lastFrame() { return State().lastFrame; }
uint64_t RenderPipeline::framesRendered() { return State().frames; }

void RendererFeature::Bind(TypeBuilder<RendererFeature>& t) { t.Field("isActive", &RendererFeature::isActive); }

SKATE_DEFINE_ENUM(RenderPassEvent, BeforeRenderingOpaques, AfterRenderingOpaques, BeforeRenderingPostProcessing,
                  AfterRenderingPostProcessing, AfterRendering)
SKATE_REGISTER_TYPE(RendererFeature)

}  // namespace engine
