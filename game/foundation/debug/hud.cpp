/*
 * Wires the debug widgets to scene loading and rendering switches, and rewrites the stats label on
 * each update. OnStart subscribes the handlers, and from then on the widgets' value changes drive
 * them, while OnUpdate runs independently on its own frame counters. Widget references are
 * optional: a missing one just leaves its function out. Of the handlers, only the lightmap one
 * carries state from call to call, in removedLightmaps_.
 */
#include "game/foundation/debug/hud.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/lod_group.h"
#include "engine/time/time.h"

namespace skate {
namespace {
constexpr float kWindowSeconds = 1.0f;  // real time the frame rate is averaged over
}

void HUD::OnStart() {
  if (demoDropdown) {
    // Options left from before would shift the new ones; after clearing, an option's index is also
    // its index in demoScenes, which LoadDemo relies on.
    demoDropdown->ClearOptions();
    demoDropdown->AddOptions(demoScenes);
    demoDropdown->onValueChanged.AddListener(this, &HUD::LoadDemo);
  }
  if (cullingToggle) cullingToggle->onValueChanged.AddListener(this, &HUD::SetOcclusionCulling);
  if (lightmapToggle) lightmapToggle->onValueChanged.AddListener(this, &HUD::SetLightmaps);
  if (lodToggle) lodToggle->onValueChanged.AddListener(this, &HUD::SetLODGroups);
  if (spriteAtlasToggle) spriteAtlasToggle->onValueChanged.AddListener(this, &HUD::LogSpriteAtlas);
}

void HUD::OnUpdate() {
  if (!statsText) return;
  ++frameCount;
  dt += engine::Time::unscaledDeltaTime();
  // For example, 61 frames adding up to 1.02 s give 61 / 1.02 = 59.8. Until the first window
  // closes the label shows 0.0, and between windows it repeats the last result.
  if (dt > kWindowSeconds) {
    fps = static_cast<float>(frameCount) / dt;
    frameCount = 0;
    dt = 0;
  }
  statsText->setText(fmt::format("FPS: {0:.1f}\n", fps) + fmt::format("Objects: {0}", world().ObjectCount(true)));
}

void HUD::LoadDemo(int index) {
  if (index < 0 || index >= static_cast<int>(demoScenes.size())) return;
  world().LoadScene(demoScenes[static_cast<size_t>(index)], engine::LoadMode::Single);
}

void HUD::SetOcclusionCulling(bool on) {
  if (engine::Camera* camera = engine::Camera::main()) camera->useOcclusionCulling = on;
}

void HUD::SetLightmaps(bool on) {
  if (on) {
    // The set switched off comes back, unless the scene has lightmaps of its own by now (after a
    // load), which are then assigned again as they are.
    std::vector<engine::LightmapData> maps = engine::LightmapSettings::lightmaps();
    if (maps.empty()) maps = std::move(removedLightmaps_);
    removedLightmaps_.clear();
    engine::LightmapSettings::setLightmaps(std::move(maps));
  } else {
    std::vector<engine::LightmapData> current = engine::LightmapSettings::lightmaps();
    // Switching off twice finds no lightmaps the second time; the check keeps that empty set from
    // replacing the one held for restoring.
    if (!current.empty()) removedLightmaps_ = std::move(current);
    engine::LightmapSettings::setLightmaps({});
  }
}

void HUD::SetLODGroups(bool on) {
  for (engine::LODGroup* group : world().FindObjectsOfType<engine::LODGroup>()) group->setEnabled(on);
}

void HUD::LogSpriteAtlas(bool on) { engine::Log::Info(std::string("SpriteAtlas toggle: ") + (on ? "True" : "False"), this); }

void HUD::Bind(engine::TypeBuilder<HUD>& t) {
  t.Field("demoDropdown", &HUD::demoDropdown).Header("Demo Selector");
  t.Field("demoScenes", &HUD::demoScenes);
  t.Field("cullingToggle", &HUD::cullingToggle).Header("Optimize Toggles");
  t.Field("lightmapToggle", &HUD::lightmapToggle);
  t.Field("lodToggle", &HUD::lodToggle);
  t.Field("spriteAtlasToggle", &HUD::spriteAtlasToggle);
  t.Field("statsText", &HUD::statsText).Header("Stats Display");
  t.Field("frameCount", &HUD::frameCount).Private();
  t.Field("dt", &HUD::dt).Private();
  t.Field("fps", &HUD::fps).Private();
}

SKATE_REGISTER_TYPE(HUD)

}  // namespace skate
