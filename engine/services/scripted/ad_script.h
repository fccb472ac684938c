#pragma once
// How a scripted ad-mediation SDK answers (the "ads" section of a service scenario).
//
// Each load request of a format takes that format's next load script, each show of a full-screen
// format its next show script; when a format's scripts run out its last one repeats, and a format
// without any loads its ads at the next frame and shows them for one frame. Times are seconds on the
// scenario's clock, counted from the call; a negative "after" never answers.

#include <string>
#include <vector>

#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"
#include "engine/services/ad_mediation.h"

namespace engine {

template <class T>
class TypeBuilder;

struct AdLoadScript : Record {
  SKATE_TYPE(AdLoadScript, Record)

  AdFormat format = AdFormat::Interstitial;
  bool loads = true;                 // false: the load fails with errorCode
  std::string errorCode = "NoFill";
  float after = 0;                   // s after the request
  int afterFrames = 1;
  std::string networkName = "ScriptedNetwork";
  std::string creativeId = "scripted-creative";
  // Banners: the revenue reported with each banner loaded (0: none), and the SDK's refresh, the
  // seconds from one banner load to the next (negative: no refresh).
  double revenue = 0;
  float refreshAfter = -1;

  static void Bind(TypeBuilder<AdLoadScript>& t);
};

// What happens after a Show, step by step. AppPaused and AppResumed send the application to the
// background and back (its components hear OnApplicationPause), as a full-screen ad does on a device.
enum class AdShowEvent { Displayed, DisplayFailed, Clicked, RewardReceived, RevenuePaid, Hidden, AppPaused, AppResumed };
SKATE_DECLARE_ENUM(AdShowEvent)

struct AdShowStep : Record {
  SKATE_TYPE(AdShowStep, Record)

  AdShowEvent event = AdShowEvent::Displayed;
  float after = 0;  // s after the Show call
  int afterFrames = 1;

  AdShowStep() = default;
  AdShowStep(AdShowEvent e, float s, int frames = 1) : event(e), after(s), afterFrames(frames) {}
  static void Bind(TypeBuilder<AdShowStep>& t);
};

struct AdShowScript : Record {
  SKATE_TYPE(AdShowScript, Record)

  AdFormat format = AdFormat::Interstitial;
  std::vector<AdShowStep> steps;  // none: the show hangs, nothing ever answers
  double revenue = 0.01;          // US dollars reported by RevenuePaid
  std::string errorCode = "AdDisplayFailed";  // of DisplayFailed
  std::string rewardLabel = "reward";
  int rewardAmount = 1;

  static void Bind(TypeBuilder<AdShowScript>& t);
};

struct AdsScript : Record {
  SKATE_TYPE(AdsScript, Record)

  float sdkReadyAfter = 0;  // s after Initialize; negative: the SDK never becomes ready
  int sdkReadyAfterFrames = 1;
  std::string countryCode;
  std::vector<AdLoadScript> loads;
  std::vector<AdShowScript> shows;

  static void Bind(TypeBuilder<AdsScript>& t);
};

}  // namespace engine
