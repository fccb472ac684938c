// The authored feature list: its features render while it is enabled, once each, and leave the
// pipeline when it is disabled or destroyed.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/renderer_feature_list.h"
#include "tests/support/world_test.h"

namespace {

using namespace engine;

class CountingFeature : public RendererFeature {
 public:
  int created = 0, disposed = 0;
  void Create() override { ++created; }
  void Dispose() override { ++disposed; }
};

class FeatureListTest : public skate::testing::WorldTest {
 protected:
  // The world's assets own the feature, so the raw pointers held by the list and the pipeline stay
  // valid during the test.
  CountingFeature& Feature() {
    return *static_cast<CountingFeature*>(world().assets().Keep(std::make_unique<CountingFeature>()));
  }
  RendererFeatureList& List(std::vector<Ref<RendererFeature>> features) {
    SceneObject& o = Make("Pipeline");
    // Switched off while the list is filled: the component would otherwise be enabled on being
    // added, with no features in it yet.
    o.SetActive(false);
    auto* list = o.AddComponent<RendererFeatureList>();
    list->features = std::move(features);
    o.SetActive(true);
    return *list;
  }
};

TEST_F(FeatureListTest, FeaturesRenderWhileTheListIsEnabled) {
  CountingFeature& f = Feature();
  // The null entry is skipped and the repeated one counts once, so the pipeline holds a single
  // feature that was created once.
  RendererFeatureList& list = List({&f, nullptr, &f});
  EXPECT_EQ(RenderPipeline::features(), (std::vector<RendererFeature*>{&f}));
  EXPECT_EQ(f.created, 1);
  list.setEnabled(false);
  EXPECT_TRUE(RenderPipeline::features().empty());
  EXPECT_EQ(f.disposed, 1);
  list.setEnabled(true);
  EXPECT_EQ(RenderPipeline::features().size(), 1u);
  // Destroyed while still enabled, so the list itself has to take its feature out of the pipeline.
  world().Destroy(&list.sceneObject());
  EXPECT_TRUE(RenderPipeline::features().empty());
}

}  // namespace
