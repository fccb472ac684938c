// Pointer rays through a busy screen, and a frame of many running tweens.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/tween.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

// A 1080 × 1920 screen of 1000 buttons in 20 panels; a ray through the middle of it.
static void BM_UiRaycast_1000Buttons(benchmark::State& state) {
  // Objects and tweens may log while the scene is built, so the log is captured for the whole
  // benchmark.
  engine::LogCapture quiet;
  engine::World world;
  engine::Screen::SetResolution(1080, 1920);
  engine::SceneObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  for (int p = 0; p < 20; ++p) {
    engine::SceneObject& panel = world.CreateObject("Panel " + std::to_string(p), &canvas);
    engine::RectTransform& pr = engine::RectTransform::Of(panel);
    pr.setAnchors(engine::Vec2(0.0f), engine::Vec2(1.0f));
    pr.setSizeDelta(engine::Vec2(0.0f));
    for (int b = 0; b < 50; ++b) {
      engine::SceneObject& o = world.CreateObject("Button", &panel);
      engine::RectTransform& r = engine::RectTransform::Of(o);
      r.setAnchors(engine::Vec2(0.0f), engine::Vec2(0.0f));
      r.setSizeDelta({100, 60});
      // Every anchor sits at the panel's corner, so this offset alone spreads the buttons: x runs
      // from 60 to 1040 (60 + 20 × 49) and y from 40 to 1750 (40 + 90 × 19). Buttons are 100 wide
      // but 20 apart, so neighbours in a row overlap and one ray can meet several.
      r.setAnchoredPosition({60.0f + 20 * b, 40.0f + 90 * p});
      o.AddComponent<engine::Image>();
      o.AddComponent<engine::Button>();
    }
  }
  // Stepped once before the timed loop, so first-frame work is not measured.
  world.Step(1.0f / 60);
  engine::PointerEventData data;
  data.position = {540, 960};
  std::vector<engine::RaycastResult> hits;
  for (auto _ : state) {
    engine::EventSystem::Of(world).RaycastAll(data, hits);
    benchmark::DoNotOptimize(hits.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UiRaycast_1000Buttons)->Unit(benchmark::kMicrosecond);

// One frame advancing 1000 endless yoyo tweens of floats.
static void BM_Tweens_1000Running(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::World world;
  // Sized up front and not to be resized: each tween's lambdas hold a reference to one element.
  std::vector<float> values(1000, 0.0f);
  for (float& v : values)
    engine::tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
  // Endless tweens keep the load constant, which is why the item count is iterations × 1000.
  for (auto _ : state) world.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Tweens_1000Running)->Unit(benchmark::kMicrosecond);
