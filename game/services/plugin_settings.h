#pragma once
// The settings the plug-in manager holds for the service layer, as plain values: a scene sets them
// on the manager, and the ad manager reads them through it (or, with no plug-in manager in the
// scenes, reads these defaults).

#include <cstdint>
#include <string>

namespace skate {

struct PluginSettings {
  // CDPR_CCPA
  bool isCDPR_CCPA = false;  // a privacy-consent switch; read by nothing
  // Value Remote Config
  bool AOA_FirstOpen = false;          // allows the app-open ad at "first_open"
  bool AOA_SwitchApps = true;          // allows the app-open ad at every other placement ("app_resume")
  bool isIOS = false;                  // the ad manager uses its iOS unit ids, else the Android ones
  bool isRemoveAllAds = false;         // interstitials answered without an ad, rewards granted at once
  int64_t AOA_SwitchApps_Seconds = 15; // real seconds since the process started before a return shows an app-open ad
  int timeShowInter = 300;             // s between interstitials: the countdown's restart value
  int timeStartShowInter = 180;        // s before the first interstitial: the countdown's start value
  // Remog Config
  int levelStartShowInter = 0;  // the first level at which interstitials may show
  std::string latestAndroidVersion;  // read by nothing
  std::string latestIOSVersion;      // read by nothing
  int timeShowInterDay1 = -1;        // read by nothing
  // Interstitial interval of play days 2 to 6 and, in the last, of day 7 and later; -1: the
  // interval no longer holds interstitials back on that day.
  int timeShowInterDay2 = -1;
  int timeShowInterDay3 = -1;
  int timeShowInterDay4 = -1;
  int timeShowInterDay5 = -1;
  int timeShowInterDay6 = -1;
  int timeShowInterDay7 = -1;
  // State
  bool isFirstOpen_Done = false;  // the start-up has started the remote configuration (once per process)
};

}  // namespace skate
