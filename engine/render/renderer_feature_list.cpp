/*
 * Records what enabling handed to the pipeline, so that disabling takes out those same features.
 */
#include "engine/render/renderer_feature_list.h"

#include "engine/reflect/type_builder.h"

namespace engine {

void RendererFeatureList::OnEnable() {
  for (const Ref<RendererFeature>& f : features) {
    if (!f) continue;
    RenderPipeline::AddFeature(*f);
    added_.push_back(f);
  }
}

void RendererFeatureList::OnDisable() {
  // Walks added_ instead of features, so edits to features while enabled do not change what gets
  // removed.
  for (const Ref<RendererFeature>& f : added_)
    if (f) RenderPipeline::RemoveFeature(*f);
  added_.clear();
}

void RendererFeatureList::Bind(TypeBuilder<RendererFeatureList>& t) { t.Field("features", &RendererFeatureList::features); }

SKATE_REGISTER_TYPE(RendererFeatureList)

}  // namespace engine
