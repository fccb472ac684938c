#pragma once
// The account data of the outside services: the ad SDK key and unit ids, the attribution key and app
// id, the two attribution tokens and both second-analytics keys. Authored in settings/services.json
// (a data asset of this type); an operator may override any of the fields with a file of the same
// form in the data folder, <data folder>/settings/services.json, whose fields win.
//
// Fields marked Secret (the keys and tokens) are never written to a log line or a journal; code that
// reports on settings names the field, never its value.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/reflect/type_macros.h"

namespace engine {

class World;

class ServiceSettings : public DataAsset {
  SKATE_TYPE(ServiceSettings, DataAsset)

 public:
  // Ad mediation. The unit id of a format is the _IOS one on iOS, the plain one elsewhere.
  std::string VelSdkKey;  // secret
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  std::string BannerAdUnitId;
  std::string MRecAdUnitId;
  std::string InterstitialAdUnitId_IOS;
  std::string RewardedAdUnitId_IOS;
  std::string BannerAdUnitId_IOS;
  std::string MRecAdUnitId_IOS;
  std::string AppOpenAdUnitId;
  std::string AppOpenAdUnitId_IOS;
  // Install attribution.
  std::string VantorDevKey;  // secret
  std::string VantorDevKeyFallback;  // secret; used when VantorDevKey is empty
  std::string VantorIOSAppId;
  // App tokens of a second attribution service (Android, iOS); secret.
  std::string Android_KorrinToken;
  std::string IOS_KorrinToken;
  // Second analytics: the build's key, activated before the first scene, and the manager's own.
  std::string QuillonActivatorApiKey;  // secret
  std::string quillonApiKey;           // secret

  // The authored file, then the data folder's override. A file that is missing (the override may
  // be), malformed or of another type is logged and the values read so far stay.
  static std::unique_ptr<ServiceSettings> Load(World& world);
  static constexpr const char* kAssetPath = "settings/services.json";
  static std::filesystem::path OverridePath();  // in the data folder

  // The non-empty values of the Secret fields.
  std::vector<std::string> SecretValues() const;

  static void Bind(TypeBuilder<ServiceSettings>& t);
};

}  // namespace engine
