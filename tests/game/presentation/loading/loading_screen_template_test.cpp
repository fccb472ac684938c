// The authored loading screen: its controller is wired to its own screen, bar and text, and it covers
// the start-up and goes.

#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/presentation/loading/loading_screen_controller.h"
#include "tests/support/world_test.h"

namespace skate::testing {
namespace {

class LoadingScreenTemplateTest : public WorldTest {};

TEST_F(LoadingScreenTemplateTest, TheAuthoredScreenCoversTheStartUpAndHides) {
  auto* source = world().assets().Load<engine::Template>("ui/LoadingScreen.json");
  ASSERT_NE(source, nullptr);
  engine::SceneObject& root = world().Instantiate(*source);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << ::testing::PrintToString(log.Texts());
  auto* controller = root.GetComponent<LoadingScreenController>();
  ASSERT_NE(controller, nullptr);
  engine::SceneObject* screen = root.FindChild("Screen");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(controller->targetObject.get(), screen);
  EXPECT_EQ(controller->progressBar.get(), screen->Find("ProgressBar")->GetComponent<engine::Slider>());
  auto* percent = screen->Find("Percent")->GetComponent<engine::Text>();
  EXPECT_EQ(controller->progressText.get(), percent);
  EXPECT_EQ(root.scene(), &world().keptScene());

  world().Run(1.5f);  // the bar eases toward full
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_EQ(percent->text(), "100%");
  world().Run(0.7f);
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << ::testing::PrintToString(log.Texts());
}

}  // namespace
}  // namespace skate::testing
