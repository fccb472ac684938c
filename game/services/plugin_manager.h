#pragma once
// The settings holder of the service layer (PluginSettings: interstitial capping, the app-open
// switches, the platform flag that picks the ad unit ids and the remove-all-ads switch). The ad
// manager reads them at each decision, the remote configuration overwrites the capping values once
// it has been read, and the ad manager's day capping copies the play day's value into the
// interstitial interval. Nothing stores them: the scene's values, and the remote ones once read,
// apply anew at each start.
//
// Start-up: 0.1 s of game time after its first frame it starts the remote configuration (through
// the remote-configuration manager) and records that this first start-up has happened.
//
// One instance, kept across scene loads; a later one destroys its own object. The app tokens of the
// second attribution service are account data and live in the service settings
// (ServiceSettings::Android_KorrinToken, IOS_KorrinToken).

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "game/services/plugin_settings.h"

namespace skate {

class PluginManager : public engine::Behaviour, public PluginSettings {
  SKATE_TYPE(PluginManager, engine::Behaviour)

 public:
  // The settings holder, or none.
  static PluginManager* ins() { return ins_.get(); }

  // Starts the init routine once more.
  void InitAll();
  int GetSecondsSinceInstall() const { return 0; }
  void ShowFirstOpen() {}
  // The memory clean-up before each rewarded ad load: download cache, unused assets, garbage, the
  // render target cleared to opaque green, pending graphics commands flushed.
  static void ClearCacheMemory();

  static void Bind(engine::TypeBuilder<PluginManager>& t);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Routine StartUp();
  engine::Routine IEnumerator_InitAll();

  bool isNoWait_RemoteConfig = false;  // read by nothing
  bool isSkipAOA = false;              // read by nothing

  static inline engine::Ref<PluginManager> ins_;
};

}  // namespace skate
