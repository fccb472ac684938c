// Rect transforms under a screen-spanning canvas: anchors, sizes, and positions kept through resizes.

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace skate::testing {

TEST_F(UiTest, RectTransformsFollowAnchorsAndKeepTheirAnchoredPlaceWhenTheParentResizes) {
  RectTransform& root = RectTransform::Of(*canvas);
  EXPECT_EQ(root.size(), Vec2(1000, 1000));
  EXPECT_EQ(canvas->transform().position(), Vec3(500, 500, 0));

  // A panel inset by 10 pixels on every side, and a bar hanging 10 pixels below its top edge.
  SceneObject& panel = Panel("Panel");
  RectTransform& p = RectTransform::Of(panel);
  p.setSizeDelta({-20, -20});
  EXPECT_EQ(p.size(), Vec2(980, 980));
  SceneObject& bar = Make("Bar", &panel);
  RectTransform& b = RectTransform::Of(bar);
  b.setAnchors({0, 1}, {1, 1});
  b.setPivot({0.5f, 1});
  b.setSizeDelta({0, 50});
  b.setAnchoredPosition({0, -10});
  EXPECT_EQ(b.GetWorldCorners()[1], Vec3(10, 980, 0)) << "upper-left corner on screen";

  // The screen turns to landscape: the canvas follows in the next frame, the bar keeps its place
  // relative to the panel's top edge and its stretched width, and hears of its new size.
  int resized = 0;
  b.dimensionsChanged.Subscribe([&] { ++resized; });
  Screen::SetResolution(1600, 900);
  Frames(1);
  EXPECT_EQ(resized, 1);
  EXPECT_EQ(root.size(), Vec2(1600, 900));
  EXPECT_EQ(b.anchoredPosition(), Vec2(0, -10));
  EXPECT_EQ(b.size(), Vec2(1580, 50));
  EXPECT_EQ(b.GetWorldCorners()[1], Vec3(10, 880, 0));

  // Sizes set against stretching anchors, and offsets.
  b.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 400);
  EXPECT_EQ(b.size().x, 400);
  EXPECT_EQ(b.sizeDelta().x, 400 - 1580);
  EXPECT_TRUE(b.ContainsScreenPoint({800, 850}));
  EXPECT_FALSE(b.ContainsScreenPoint({500, 850}));
  // Moving the lower-left corner onto the panel's left edge keeps the upper-right corner in place.
  Vec2 upperRight = b.offsetMax();
  b.setOffsetMin({0, -60});
  EXPECT_EQ(b.offsetMin(), Vec2(0, -60));
  EXPECT_EQ(b.offsetMax(), upperRight);
  EXPECT_EQ(b.size(), Vec2(990, 50));

  // A scale factor makes canvas units larger than pixels; the screen is still covered.
  canvas->GetComponent<Canvas>()->setScaleFactor(2);
  EXPECT_EQ(root.size(), Vec2(800, 450));
  EXPECT_EQ(root.GetWorldCorners()[2], Vec3(1600, 900, 0));
}

}  // namespace skate::testing
