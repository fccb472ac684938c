#pragma once
// One paid ad impression as the ad manager reports it to analytics ("custom_ad_impression").

#include <string>

#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace skate {

struct ImpressionData : engine::Record {
  SKATE_TYPE(ImpressionData, engine::Record)

  std::string CountryCode;       // the SDK configuration's country code at the time of the report
  std::string NetworkName;       // the network that served the ad
  std::string AdUnitIdentifier;  // the impression's ad unit id
  std::string Placement;         // the placement the SDK reports
  double Revenue = 0;            // US dollars
  std::string AdFormat;          // "interstitial", "video_reward" or "Banner"

  static void Bind(engine::TypeBuilder<ImpressionData>& t);
};

}  // namespace skate
