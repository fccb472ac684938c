/*
 * Brings the service layer up once per process and offers a memory clean-up on request. The kept
 * instance's first frame starts StartUp, which waits briefly and then calls InitAll; that launches
 * a second routine, which initialises the remote-configuration manager and follows its progress
 * flag. StartUp does not wait for this second routine, so isFirstOpen_Done says that the
 * configuration was started, not that it has been read. The settings themselves are plain fields
 * that Bind exposes to the scene.
 */
#include "game/services/plugin_manager.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/services/memory_hooks.h"
#include "engine/services/services.h"
#include "game/services/kept_service_object.h"
#include "game/services/nimbral_manager.h"

namespace skate {
namespace {

constexpr float kStartUpDelay = 0.1f;  // s of game time after the first frame

}  // namespace

void PluginManager::OnCreate() {
  BecomeKeptInstance(*this, ins_);
}

void PluginManager::OnDestroy() {
  ReleaseInstance(*this, ins_);
}

void PluginManager::OnStart() {
  // Only the instance held in ins_ goes on, so a duplicate cannot initialise the services a second
  // time.
  if (ins_.get() != this) return;
  StartRoutine(StartUp());
}

engine::Routine PluginManager::StartUp() {
  co_await engine::Seconds(kStartUpDelay);
  InitAll();
  ShowFirstOpen();
  // Set even when the remote-configuration manager was absent, because InitAll reports nothing
  // back.
  isFirstOpen_Done = true;
}

void PluginManager::InitAll() { StartRoutine(IEnumerator_InitAll()); }

engine::Routine PluginManager::IEnumerator_InitAll() {
  NimbralManager* nimbral = NimbralManager::ins();
  if (!nimbral) {
    engine::Log::Error("[PluginManager] NimbralManager is missing: the remote configuration does not start");
    co_return;
  }
  nimbral->Init();
  // The loop watches through a Ref instead of the raw pointer: the manager can be destroyed
  // between two frames, and the Ref then tests false and ends the wait.
  engine::Ref<NimbralManager> watched = nimbral;
  while (watched && watched->nimbralIniting) co_await engine::NextFrame();
}

void PluginManager::ClearCacheMemory() {
  // A static method has no world to ask, so it takes the services that are current at the call.
  engine::MemoryHooks& memory = engine::Services::Current().memory();
  memory.ClearDownloadCache();
  memory.UnloadUnusedAssets();
  memory.CollectGarbage();
  memory.ClearRenderTarget(true, true, engine::Color::Green());
  memory.FlushGraphics();
}

void PluginManager::Bind(engine::TypeBuilder<PluginManager>& t) {
  t.Field("isCDPR_CCPA", &PluginManager::isCDPR_CCPA).Header("CDPR_CCPA");
  t.Field("AOA_FirstOpen", &PluginManager::AOA_FirstOpen).Header("Value Remote Config");
  t.Field("AOA_SwitchApps", &PluginManager::AOA_SwitchApps);
  t.Field("isIOS", &PluginManager::isIOS);
  t.Field("isRemoveAllAds", &PluginManager::isRemoveAllAds);
  t.Field("AOA_SwitchApps_Seconds", &PluginManager::AOA_SwitchApps_Seconds);
  t.Field("timeShowInter", &PluginManager::timeShowInter);
  t.Field("timeStartShowInter", &PluginManager::timeStartShowInter);
  t.Field("levelStartShowInter", &PluginManager::levelStartShowInter).Header("Remog Config");
  t.Field("latestAndroidVersion", &PluginManager::latestAndroidVersion);
  t.Field("latestIOSVersion", &PluginManager::latestIOSVersion);
  t.Field("timeShowInterDay1", &PluginManager::timeShowInterDay1);
  t.Field("timeShowInterDay2", &PluginManager::timeShowInterDay2);
  t.Field("timeShowInterDay3", &PluginManager::timeShowInterDay3);
  t.Field("timeShowInterDay4", &PluginManager::timeShowInterDay4);
  t.Field("timeShowInterDay5", &PluginManager::timeShowInterDay5);
  t.Field("timeShowInterDay6", &PluginManager::timeShowInterDay6);
  t.Field("timeShowInterDay7", &PluginManager::timeShowInterDay7);
  t.Field("isNoWait_RemoteConfig", &PluginManager::isNoWait_RemoteConfig).Private().Header("State");
  t.Field("isSkipAOA", &PluginManager::isSkipAOA).Private();
  // Not serialized, so a scene cannot preset it and it begins as false.
  t.Field("isFirstOpen_Done", &PluginManager::isFirstOpen_Done).NotSerialized();
  t.Method("InitAll", &PluginManager::InitAll);
  t.Method("GetSecondsSinceInstall", &PluginManager::GetSecondsSinceInstall);
  t.Method("ShowFirstOpen", &PluginManager::ShowFirstOpen);
}

SKATE_REGISTER_TYPE(PluginManager)

}  // namespace skate
