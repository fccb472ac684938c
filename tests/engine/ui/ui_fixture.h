#pragma once
// A world with a 1000 × 1000 screen and one canvas spanning it, where elements are placed by their
// centre and size in screen pixels, and taps are injected as real pointer input.

#include <string>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/world_test.h"

namespace skate::testing {

class UiTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::Screen::SetResolution(1000, 1000);
    canvas = &Make("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }

  // An element with an image, centred at `centre` (relative to its parent's lower-left corner, which
  // for the canvas is the screen's) and `size` pixels large.
  engine::SceneObject& Box(const std::string& name, engine::Vec2 centre, engine::Vec2 size,
                           engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = Make(name, parent ? parent : canvas);
    engine::RectTransform& rt = engine::RectTransform::Of(o);
    rt.setAnchors(engine::Vec2(0.0f), engine::Vec2(0.0f));
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(centre);
    o.AddComponent<engine::Image>();
    return o;
  }
  // An element stretched over its whole parent.
  engine::SceneObject& Panel(const std::string& name, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = Make(name, parent ? parent : canvas);
    engine::RectTransform& rt = engine::RectTransform::Of(o);
    rt.setAnchors(engine::Vec2(0.0f), engine::Vec2(1.0f));
    rt.setSizeDelta(engine::Vec2(0.0f));
    rt.setAnchoredPosition(engine::Vec2(0.0f));
    return o;
  }

  // A mouse press and release at one place, and the two frames that deliver them.
  void Tap(engine::Vec2 at) {
    engine::Input::Click(at);
    Frames(2);
  }
  void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 4) {
    engine::Input::MouseDown(from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      engine::Input::MouseMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      Frames(1);
    }
    engine::Input::MouseUp(to);
    Frames(1);
  }

  engine::SceneObject* canvas = nullptr;
};

}  // namespace skate::testing
