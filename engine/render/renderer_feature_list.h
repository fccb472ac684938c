#pragma once
// The renderer features a scene renders with: while this component is enabled its features are
// added to the world's render pipeline (created once each), and they are removed again when it is
// disabled or destroyed. It lets authored scenes and templates name their full-screen passes as data.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/render_pipeline.h"

namespace engine {

class RendererFeatureList : public Behaviour {
  SKATE_TYPE(RendererFeatureList, Behaviour)

 public:
  std::vector<Ref<RendererFeature>> features;  // empty entries are skipped

  static void Bind(TypeBuilder<RendererFeatureList>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Ref<RendererFeature>> added_;  // what this list put into the pipeline
};

}  // namespace engine
