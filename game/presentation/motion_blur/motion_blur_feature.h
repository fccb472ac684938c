#pragma once
// The render pipeline's hook for the speed blur: for every camera it queues one full-screen pass
// that draws the camera's colour image through the blur material into a temporary target and copies
// it back. The material's shader holds the blur itself; MotionBlurController writes its properties.

#include <memory>
#include <string>

#include "engine/reflect/type_macros.h"
#include "engine/render/material.h"
#include "engine/render/render_pipeline.h"

namespace skate {

class MotionBlurFeature : public engine::RendererFeature {
  SKATE_TYPE(MotionBlurFeature, engine::RendererFeature)

 public:
  struct Settings : engine::Record {
    SKATE_TYPE(Settings, engine::Record)
    engine::RenderPassEvent renderPassEvent = engine::RenderPassEvent::BeforeRenderingPostProcessing;
    engine::Ref<engine::Material> motionBlurMaterial;
    static void Bind(engine::TypeBuilder<Settings>& t);
  };

  class MotionBlurPass : public engine::RenderPass {
   public:
    static constexpr const char* kTempTarget = "_TempMotionBlurRT";
    static constexpr const char* kProfilerTag = "MotionBlur";

    // The pass reads the feature's settings as they stand at each frame.
    explicit MotionBlurPass(const Settings& settings);
    void OnCameraSetup(engine::RenderContext& context) override;
    void Execute(engine::RenderContext& context) override;
    void OnCameraCleanup(engine::RenderContext& context) override;

    const Settings& settings;
    std::string source;  // the camera's colour target, per camera
    std::string tempRT = kTempTarget;
    std::string profilerTag = kProfilerTag;
  };

  Settings settings;

  void Create() override;
  void AddRenderPasses(engine::PassQueue& queue, engine::RenderContext& context) override;
  void Dispose() override {}

  MotionBlurPass* pass() const { return motionBlurPass.get(); }

  static void Bind(engine::TypeBuilder<MotionBlurFeature>& t);

 private:
  std::unique_ptr<MotionBlurPass> motionBlurPass;
};

}  // namespace skate
