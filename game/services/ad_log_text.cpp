/*
 * Prepares outside text for the ad log by gathering the configured account values, replacing each
 * occurrence with a fixed mask, then shortening the result.
 */
#include "game/services/ad_log_text.h"

#include "engine/reflect/json_limits.h"
#include "engine/services/service_settings.h"
#include "engine/services/service_text.h"
#include "engine/services/services.h"

namespace skate {
namespace {

constexpr std::string_view kMasked = "<secret>";

}  // namespace

std::vector<std::string> AdAccountValues(const engine::ServiceSettings& s) {
  std::vector<std::string> values = s.SecretValues();
  // Empty ids are skipped because an empty search string matches at every position.
  for (const std::string* v : {&s.InterstitialAdUnitId, &s.RewardedAdUnitId, &s.BannerAdUnitId, &s.MRecAdUnitId,
                               &s.InterstitialAdUnitId_IOS, &s.RewardedAdUnitId_IOS, &s.BannerAdUnitId_IOS,
                               &s.MRecAdUnitId_IOS, &s.AppOpenAdUnitId, &s.AppOpenAdUnitId_IOS, &s.VantorIOSAppId})
    if (!v->empty()) values.push_back(*v);
  return values;
}

std::string QuoteAdText(engine::Services& services, std::string_view text) {
  std::string masked(text);
  for (const std::string& value : AdAccountValues(services.settings())) {
    // The search resumes after the inserted mask, so the mask's own text is never matched again.
    for (size_t at = masked.find(value); at != std::string::npos; at = masked.find(value, at + kMasked.size()))
      masked.replace(at, value.size(), kMasked);
  }
  // Cutting comes last; a value cut in half would no longer match.
  return engine::TextExcerpt(masked, engine::kMaxQuotedServiceText);
}

}  // namespace skate
