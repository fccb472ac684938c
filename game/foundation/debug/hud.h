#pragma once
// Debug overlay for demo scenes: a label with the frame rate (averaged over windows of just over a
// second of real time) and the number of active scene objects, a drop-down that loads a demo scene
// by name in place of the loaded ones, and four toggles that switch rendering optimisations for
// comparison. Lightmaps switched off are kept, and switching them on again brings them back.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/lightmap_settings.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace skate {

class HUD : public engine::Behaviour {
  SKATE_TYPE(HUD, engine::Behaviour)

 public:
  engine::Ref<engine::Dropdown> demoDropdown;
  std::vector<std::string> demoScenes;
  engine::Ref<engine::Toggle> cullingToggle;
  engine::Ref<engine::Toggle> lightmapToggle;
  engine::Ref<engine::Toggle> lodToggle;
  engine::Ref<engine::Toggle> spriteAtlasToggle;
  engine::Ref<engine::Text> statsText;

  static void Bind(engine::TypeBuilder<HUD>& t);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void LoadDemo(int index);
  void SetOcclusionCulling(bool on);
  void SetLightmaps(bool on);
  void SetLODGroups(bool on);
  void LogSpriteAtlas(bool on);

  int frameCount = 0;
  float dt = 0;   // s of real time in the current window
  float fps = 0;  // of the last full window
  std::vector<engine::LightmapData> removedLightmaps_;  // the set switched off, to bring back
};

}  // namespace skate
