#pragma once
// The render pipeline's hook for full-screen passes. A renderer feature is an asset that the pipeline
// creates once and then asks, for every enabled camera and every frame, which passes to queue; each
// queued pass is set up for the camera, executed and cleaned up, in the order of its place in the
// frame. Headless, the pipeline draws nothing: it records the command lists each pass submits, so
// that what a drawing back end would do can be read back.
//
// The pipeline of a world renders after the frame's effects have advanced, whenever it has features.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/render/material.h"
#include "engine/render/post_processing.h"

namespace engine {

class Camera;

// Where in a camera's frame a pass runs; passes run in ascending order, ties in queue order.
enum class RenderPassEvent {
  BeforeRenderingOpaques = 250,
  AfterRenderingOpaques = 300,
  BeforeRenderingPostProcessing = 550,
  AfterRenderingPostProcessing = 600,
  AfterRendering = 1000,
};
SKATE_DECLARE_ENUM(RenderPassEvent)

// A copy of one target into another, through a material's pass (pass -1: every pass) or unchanged.
struct BlitCommand {
  std::string source;
  std::string destination;
  Ref<Material> material;
  int pass = -1;
};

class CommandBuffer {
 public:
  explicit CommandBuffer(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  void Blit(const std::string& source, const std::string& destination, Material* material = nullptr, int pass = -1);
  const std::vector<BlitCommand>& commands() const { return commands_; }
  void Clear() { commands_.clear(); }

 private:
  std::string name_;
  std::vector<BlitCommand> commands_;
};

// A command list as it was submitted.
struct SubmittedCommands {
  std::string name;
  std::vector<BlitCommand> commands;
};

// What one camera's frame did.
struct CameraFrame {
  Ref<Camera> camera;
  PostProcessState postProcess;
  std::vector<std::string> passes;  // the passes that ran, in order
  std::vector<SubmittedCommands> submitted;
};

// What a pass may use while a camera renders.
class RenderContext {
 public:
  static constexpr const char* kCameraColorTarget = "_CameraColorTexture";

  RenderContext(Camera& camera, CameraFrame& frame) : camera_(camera), frame_(frame) {}
  Camera& camera() const { return camera_; }
  // The blended volumes' values for this camera (motion-blur strength and so on).
  const PostProcessState& postProcess() const { return frame_.postProcess; }
  const std::string& cameraColorTarget() const;

  // Temporary colour targets, by name, for the length of the camera's frame. A target a pass leaves
  // behind is released after its clean-up, with a warning.
  void GetTemporaryTarget(const std::string& name);
  void ReleaseTemporaryTarget(const std::string& name);
  bool HasTemporaryTarget(const std::string& name) const;
  const std::vector<std::string>& temporaryTargets() const { return temporaries_; }

  // Command lists come from a pool and go back to it.
  CommandBuffer& GetCommandBuffer(const std::string& name);
  void ExecuteCommandBuffer(const CommandBuffer& buffer);
  void ReleaseCommandBuffer(CommandBuffer& buffer);

 private:
  Camera& camera_;
  CameraFrame& frame_;
  std::vector<std::string> temporaries_;
  std::vector<std::unique_ptr<CommandBuffer>> buffers_;
};

class RenderPass {
 public:
  virtual ~RenderPass() = default;
  RenderPassEvent renderPassEvent = RenderPassEvent::BeforeRenderingPostProcessing;
  std::string name = "RenderPass";

  virtual void OnCameraSetup(RenderContext&) {}
  virtual void Execute(RenderContext& context) = 0;
  virtual void OnCameraCleanup(RenderContext&) {}
};

// The passes a feature queues for one camera's frame.
class PassQueue {
 public:
  void EnqueuePass(RenderPass* pass) {
    if (pass) passes_.push_back(pass);
  }
  const std::vector<RenderPass*>& passes() const { return passes_; }

 private:
  std::vector<RenderPass*> passes_;
};

class RendererFeature : public DataAsset {
  SKATE_TYPE(RendererFeature, DataAsset)

 public:
  bool isActive = true;  // switched off, it queues nothing

  virtual void Create() {}
  virtual void AddRenderPasses(PassQueue& queue, RenderContext& context) {
    (void)queue;
    (void)context;
  }
  virtual void Dispose() {}

  static void Bind(TypeBuilder<RendererFeature>& t);
};

class RenderPipeline {
 public:
  // Creates the feature and renders with it from now on; adding one twice keeps one.
  static void AddFeature(RendererFeature& feature);
  // Disposes of it; it queues no more passes.
  static void RemoveFeature(RendererFeature& feature);
  static std::vector<RendererFeature*> features();

  // Renders every enabled camera now (the frame loop does this once a frame).
  static void Render();
  // The cameras of the latest frame rendered, and how many frames have been rendered.
  static const std::vector<CameraFrame>& lastFrame();
  static uint64_t framesRendered();
};

}  // namespace engine
