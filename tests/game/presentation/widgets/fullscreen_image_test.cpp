// A background picture sized to its parent: Fill covers and crops, Fit shows it whole, always centred
// and keeping the texture's shape, and sized again when the parent changes size.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/presentation/widgets/fullscreen_image.h"
#include "tests/engine/ui/ui_fixture.h"

namespace skate::testing {
namespace {

using engine::Vec2;
using Mode = FullscreenImage::ScaleMode;

// Checks how a widget sizes a picture by comparing the parent's area with the shape of the
// texture. A scene is built in two steps: Picture makes the sprite, then Fitted places it in a
// parent and activates it, which triggers the first sizing. Fitted leaves the parent and the
// picture's rect in the fixture's pointers, so the tests read the result there and call Fitted
// before touching either. Later sizing is provoked by changing the picture's own rect or by
// calling the widget directly.
class FullscreenImageTest : public UiTest {
 protected:
  engine::Sprite& Picture(int width, int height) {
    auto sprite = std::make_unique<engine::Sprite>();
    sprite->setTexture(&engine::Texture2D::Create(world(), "Background", width, height));
    // The world's assets take ownership here, so the returned reference stays usable after the
    // local pointer is gone.
    return static_cast<engine::Sprite&>(*world().assets().Keep(std::move(sprite)));
  }
  // A parent of the given size with a picture in it, offset and anchored off-centre to start with.
  FullscreenImage& Fitted(Vec2 parentSize, engine::Sprite& picture, Mode mode) {
    parent = &Box("Frame", Vec2(500, 500), parentSize);
    engine::SceneObject& o = Box("Picture", Vec2(10, 20), Vec2(50, 50), parent);
    // The object stays off until picture and mode are set; activated earlier, the widget would
    // size itself without them.
    o.SetActive(false);
    o.GetComponent<engine::Image>()->setSprite(&picture);
    auto* f = o.AddComponent<FullscreenImage>();
    f->scaleMode = mode;
    o.SetActive(true);
    rect = o.GetComponent<engine::RectTransform>();
    return *f;
  }

  engine::SceneObject* parent = nullptr;
  engine::RectTransform* rect = nullptr;
};

TEST_F(FullscreenImageTest, FillCoversAndFitFitsTheParentKeepingTheTexturesShape) {
  struct Case {
    Vec2 parent;
    int texW, texH;
    Mode mode;
    Vec2 size;
  };
  // Fill takes the larger of the two width and height ratios, Fit the smaller. For 512x256 in
  // 500x1000 these are about 3.9 and 0.98, giving 2000x1000 and 500x250.
  const Case cases[] = {
      {{1000, 500}, 256, 256, Mode::Fill, {1000, 1000}}, {{1000, 500}, 256, 256, Mode::Fit, {500, 500}},
      {{1000, 1000}, 512, 256, Mode::Fill, {2000, 1000}}, {{1000, 1000}, 512, 256, Mode::Fit, {1000, 500}},
      {{500, 1000}, 512, 256, Mode::Fill, {2000, 1000}}, {{500, 1000}, 512, 256, Mode::Fit, {500, 250}},
      {{1000, 500}, 200, 100, Mode::Fill, {1000, 500}},   {{1000, 500}, 200, 100, Mode::Fit, {1000, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.parent.x << "x" << c.parent.y << " " << c.texW << "x" << c.texH << " "
                                    << (c.mode == Mode::Fill ? "Fill" : "Fit"));
    Fitted(c.parent, Picture(c.texW, c.texH), c.mode);
    EXPECT_EQ(rect->size(), c.size);
    EXPECT_EQ(rect->anchoredPosition(), Vec2(0.0f));
    EXPECT_EQ(rect->anchorMin(), Vec2(0.5f));
    EXPECT_EQ(rect->anchorMax(), Vec2(0.5f));
    EXPECT_EQ(rect->pivot(), Vec2(0.5f));
  }
}

TEST_F(FullscreenImageTest, TheShapeIsThatOfTheWholeTextureNotOfTheSpritesPart) {
  engine::Sprite& picture = Picture(256, 256);
  // Going by the strip's 1:4 shape, Fill would give 1000x4000 instead of the square.
  picture.setRect(engine::Rect(0, 0, 64, 256));  // a tall strip of a square texture
  Fitted({1000, 500}, picture, Mode::Fill);
  EXPECT_EQ(rect->size(), Vec2(1000, 1000));
}

TEST_F(FullscreenImageTest, AResizedImageIsSizedAgainToTheParentsCurrentArea) {
  Fitted({1000, 500}, Picture(256, 256), Mode::Fill);
  parent->GetComponent<engine::RectTransform>()->setSizeDelta(Vec2(800, 1200));
  EXPECT_EQ(rect->size(), Vec2(1000, 1000));  // the parent alone does not resize it
  // Writing the picture's own size triggers the sizing, which replaces the 10x10 at once: a square
  // covering 800x1200 needs a side of 1200.
  rect->setSizeDelta(Vec2(10, 10));
  EXPECT_EQ(rect->size(), Vec2(1200, 1200));
}

TEST_F(FullscreenImageTest, WithoutAPictureOrAnAreaNothingIsSized) {
  // A texture of height 0 has no usable shape, so the authored 50x50 survives activation.
  FullscreenImage& f = Fitted({1000, 500}, Picture(256, 0), Mode::Fill);
  EXPECT_EQ(rect->size(), Vec2(50, 50));
  f.GetComponent<engine::Image>()->setSprite(nullptr);
  EXPECT_FALSE(f.UpdateSize());
  f.ForceUpdateSize();
  // The forced update still logs, and the position shows that the picture was not centred either.
  EXPECT_TRUE(log.Has("[FullscreenImage] Updated: Size=(50.00, 50.00), Pos=(10.00, 20.00), Canvas=(1000.00, 500.00)"));
}

}  // namespace
}  // namespace skate::testing
