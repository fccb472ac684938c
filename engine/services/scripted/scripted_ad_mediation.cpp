/*
 * Plays the part of an ad SDK from a script. Each SDK call first passes through ctx_.Enter, and
 * whatever it causes later is queued with ctx_.Answer, whose callback updates the state and raises
 * the event to subscribers. The ready_ map links loading to showing: a Loaded answer puts an ad in
 * and Show takes it out. Full-screen loads succeed only after the answer to Initialize has come;
 * banners take their own path from CreateBanner through LoadBanner, which repeats itself for
 * refreshes.
 */
#include "engine/services/scripted/scripted_ad_mediation.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/services/scripted/scripted_context.h"

namespace engine {
namespace {

// Subscript into the per-format counters and the kDefaults arrays, whose entries must therefore
// stand in the order of the enumerators.
int Index(AdFormat f) { return static_cast<int>(f); }

std::vector<JournalArg> UnitArgs(AdFormat format, const std::string& adUnitId) {
  return {{"format", JournalText(format)}, {"adUnitId", adUnitId}};
}

// The format's next script, the last one again once they have all been taken; `fallback` for a
// format without scripts.
template <class Script>
const Script& NextOfFormat(const std::vector<Script>& scripts, AdFormat format, int& taken, const Script& fallback) {
  // `taken` counts only scripts of this format. With scripts Interstitial A, Rewarded B,
  // Interstitial C, three interstitial requests get A (taken becomes 1), C (taken becomes 2) and C
  // again, with taken staying at 2.
  const Script* last = nullptr;
  int seen = 0;
  for (const Script& s : scripts) {
    if (s.format != format) continue;
    last = &s;
    if (seen++ == taken) {
      ++taken;
      return s;
    }
  }
  // The result refers to an element of the script or to the caller's fallback, so both must
  // outlive its use.
  return last ? *last : fallback;
}

// A format without scripts: its ads load at the next frame and show for one frame.
AdLoadScript DefaultLoad(AdFormat format) {
  // The record's own defaults already describe a load that succeeds after 0 s and one frame.
  AdLoadScript s;
  s.format = format;
  return s;
}

// The steps must be added because a show script without steps never answers. Hidden waits two
// frames and the others one, which keeps the ad up for a frame; only a rewarded ad pays a reward.
AdShowScript DefaultShow(AdFormat format) {
  AdShowScript s;
  s.format = format;
  s.steps.emplace_back(AdShowEvent::Displayed, 0.0f);
  s.steps.emplace_back(AdShowEvent::RevenuePaid, 0.0f);
  if (format == AdFormat::Rewarded) s.steps.emplace_back(AdShowEvent::RewardReceived, 0.0f);
  s.steps.emplace_back(AdShowEvent::Hidden, 0.0f, 2);
  return s;
}

// The two application steps are named without "App" because Show files them under
// ServiceKind::App.
const char* AnswerName(AdShowEvent e) {
  switch (e) {
    case AdShowEvent::Displayed: return "Displayed";
    case AdShowEvent::DisplayFailed: return "DisplayFailed";
    case AdShowEvent::Clicked: return "Clicked";
    case AdShowEvent::RewardReceived: return "RewardReceived";
    case AdShowEvent::RevenuePaid: return "RevenuePaid";
    case AdShowEvent::Hidden: return "Hidden";
    case AdShowEvent::AppPaused: return "Paused";
    case AdShowEvent::AppResumed: return "Resumed";
  }
  return "?";
}

}  // namespace

ScriptedAdMediation::ScriptedAdMediation(ScriptedContext& context, AdsScript script)
    : ctx_(context), script_(std::move(script)) {
  // These are the names the methods below pass to Enter; keep the two in step when adding or
  // renaming a method.
  ctx_.DeclareMethods(ServiceKind::Ads, {"SubscribeSdkInitialized", "Subscribe", "Unsubscribe", "SetSdkKey",
                                         "Initialize", "Configuration", "ShowMediationDebugger", "Load", "IsReady",
                                         "Show", "CreateBanner", "SetBannerExtraParameter",
                                         "SetBannerBackgroundColor", "ShowBanner", "HideBanner"});
}

SubscriptionToken ScriptedAdMediation::SubscribeSdkInitialized(SdkReadyHandler handler) {
  ctx_.Enter(ServiceKind::Ads, "SubscribeSdkInitialized");
  SubscriptionToken token = ctx_.NextToken();
  callbacks_.AddSdkInitialized(token, std::move(handler));
  return token;
}

SubscriptionToken ScriptedAdMediation::Subscribe(AdFormat format, AdEvent event, AdHandler handler) {
  ctx_.Enter(ServiceKind::Ads, "Subscribe", {{"format", JournalText(format)}, {"event", JournalText(event)}});
  SubscriptionToken token = ctx_.NextToken();
  callbacks_.Add(token, format, event, std::move(handler));
  return token;
}

void ScriptedAdMediation::Unsubscribe(SubscriptionToken token) {
  ctx_.Enter(ServiceKind::Ads, "Unsubscribe", {{"token", JournalText(static_cast<int64_t>(token))}});
  // One removal serves both kinds of subscription, since both store their handler under a token
  // from ctx_.NextToken().
  callbacks_.Remove(token);
}

void ScriptedAdMediation::SetSdkKey(std::string_view sdkKey) {
  // Only the argument's name is handed over, so the key itself does not reach the journal.
  ctx_.Enter(ServiceKind::Ads, "SetSdkKey", {JournalArg::Secret("sdkKey")});
  sdkKey_ = std::string(sdkKey);
}

void ScriptedAdMediation::Initialize() {
  ctx_.Enter(ServiceKind::Ads, "Initialize");
  ctx_.Answer(ServiceKind::Ads, "SdkInitialized", {{"countryCode", script_.countryCode}},
              ctx_.Timing(script_.sdkReadyAfter, script_.sdkReadyAfterFrames), [this] {
                // Set before the handlers run, so a handler that calls Load at once already finds
                // the SDK ready.
                initialized_ = true;
                callbacks_.RaiseSdkInitialized({script_.countryCode});
              });
}

AdSdkConfiguration ScriptedAdMediation::Configuration() {
  ctx_.Enter(ServiceKind::Ads, "Configuration");
  return {script_.countryCode};
}

void ScriptedAdMediation::ShowMediationDebugger() { ctx_.Enter(ServiceKind::Ads, "ShowMediationDebugger"); }

// Each call uses up a script, so call it once per load. The defaults are static because a
// reference to them is returned.
const AdLoadScript& ScriptedAdMediation::NextLoad(AdFormat format) {
  static const AdLoadScript kDefaults[kAdFormatCount] = {DefaultLoad(AdFormat::Interstitial), DefaultLoad(AdFormat::Rewarded),
                                                         DefaultLoad(AdFormat::Banner), DefaultLoad(AdFormat::AppOpen)};
  return NextOfFormat(script_.loads, format, loadsTaken_[Index(format)], kDefaults[Index(format)]);
}

const AdShowScript& ScriptedAdMediation::NextShow(AdFormat format) {
  static const AdShowScript kDefaults[kAdFormatCount] = {DefaultShow(AdFormat::Interstitial), DefaultShow(AdFormat::Rewarded),
                                                         DefaultShow(AdFormat::Banner), DefaultShow(AdFormat::AppOpen)};
  return NextOfFormat(script_.shows, format, showsTaken_[Index(format)], kDefaults[Index(format)]);
}

void ScriptedAdMediation::Load(AdFormat format, const std::string& adUnitId) {
  ctx_.Enter(ServiceKind::Ads, "Load", UnitArgs(format, adUnitId));
  if (format == AdFormat::Banner) return;  // banners load when created
  // Leaves before NextLoad, so a load made too early uses up no script and the first one after
  // initialisation still gets the first script.
  if (!initialized_) {
    ctx_.Answer(ServiceKind::Ads, "LoadFailed", UnitArgs(format, adUnitId), ctx_.Timing(0), [this, format, adUnitId] {
      Raise({format, AdEvent::LoadFailed, adUnitId, {}, {"SdkNotInitialized", "The SDK is not ready"}, {}});
    });
    return;
  }
  const AdLoadScript& s = NextLoad(format);
  std::vector<JournalArg> args = UnitArgs(format, adUnitId);
  if (s.loads) {
    // Revenue stays 0 here; for full-screen ads it is reported by the RevenuePaid step of the
    // show.
    AdInfo info{adUnitId, AdFormatText(format), s.networkName, "", s.creativeId, 0};
    ctx_.Answer(ServiceKind::Ads, "Loaded", std::move(args), ctx_.Timing(s.after, s.afterFrames),
                [this, format, adUnitId, info] {
                  // Stored before the event is raised, so a handler may call IsReady or Show
                  // straight away. Another load of the same unit replaces the entry.
                  ready_[{format, adUnitId}] = info;
                  Raise({format, AdEvent::Loaded, adUnitId, info, {}, {}});
                });
  } else {
    args.push_back({"errorCode", s.errorCode});
    ctx_.Answer(ServiceKind::Ads, "LoadFailed", std::move(args), ctx_.Timing(s.after, s.afterFrames),
                [this, format, adUnitId, code = s.errorCode] {
                  // A failed load also drops an ad that an earlier load left ready for this unit.
                  ready_.erase({format, adUnitId});
                  Raise({format, AdEvent::LoadFailed, adUnitId, {}, {code, "The scripted load failed"}, {}});
                });
  }
}

// True from the Loaded answer until Show takes the ad or a later load fails. Banners are never
// entered in ready_, so for them it is false.
bool ScriptedAdMediation::IsReady(AdFormat format, const std::string& adUnitId) {
  ctx_.Enter(ServiceKind::Ads, "IsReady", UnitArgs(format, adUnitId));
  return ready_.count({format, adUnitId}) > 0;
}

void ScriptedAdMediation::Show(AdFormat format, const std::string& adUnitId, const std::string& placement,
                               const std::string& customData) {
  std::vector<JournalArg> args = UnitArgs(format, adUnitId);
  args.push_back({"placement", placement});
  args.push_back({"customData", customData});
  ctx_.Enter(ServiceKind::Ads, "Show", args);
  auto it = ready_.find({format, adUnitId});
  // Fails without calling NextShow, so a show with no ad loaded leaves the format's next show
  // script for a later one.
  if (it == ready_.end() || format == AdFormat::Banner) {
    AdInfo info{adUnitId, AdFormatText(format), "", placement, "", 0};
    ctx_.Answer(ServiceKind::Ads, "DisplayFailed", UnitArgs(format, adUnitId), ctx_.Timing(0),
                [this, format, adUnitId, info] {
                  Raise({format, AdEvent::DisplayFailed, adUnitId, info, {"AdNotReady", "No ad is loaded"}, {}});
                });
    return;
  }
  // Copied because erasing the entry invalidates the iterator. The ad is used up by the call
  // itself, whatever the script then does, so a second Show needs another load first.
  AdInfo info = it->second;
  info.placement = placement;
  ready_.erase(it);
  const AdShowScript& s = NextShow(format);
  // All steps are queued now, each timed from the Show call and not from the step before: steps
  // with "after" 1 and 3 are due 1 s and 3 s after the call, not 1 s and 4 s.
  for (const AdShowStep& step : s.steps) {
    const AdShowEvent e = step.event;
    // Application steps concern no ad unit: they carry no arguments, and their answer pauses or
    // resumes the world instead of raising the callback.
    const bool app = e == AdShowEvent::AppPaused || e == AdShowEvent::AppResumed;
    std::vector<JournalArg> answerArgs = app ? std::vector<JournalArg>{} : UnitArgs(format, adUnitId);
    // Every step gets its own copy of the ad's info, so the revenue set for RevenuePaid does not
    // show up in the other events.
    AdCallback c{format, AdEvent::Displayed, adUnitId, info, {}, {}};
    switch (e) {
      case AdShowEvent::Displayed: c.event = AdEvent::Displayed; break;
      case AdShowEvent::DisplayFailed:
        c.event = AdEvent::DisplayFailed;
        c.error = {s.errorCode, "The scripted ad failed to display"};
        answerArgs.push_back({"errorCode", s.errorCode});
        break;
      case AdShowEvent::Clicked: c.event = AdEvent::Clicked; break;
      case AdShowEvent::RewardReceived:
        c.event = AdEvent::RewardReceived;
        c.reward = {s.rewardLabel, s.rewardAmount};
        break;
      case AdShowEvent::RevenuePaid:
        c.event = AdEvent::RevenuePaid;
        c.info.revenue = s.revenue;
        answerArgs.push_back({"revenue", JournalText(s.revenue)});
        break;
      case AdShowEvent::Hidden: c.event = AdEvent::Hidden; break;
      case AdShowEvent::AppPaused:
      case AdShowEvent::AppResumed: break;
    }
    ctx_.Answer(app ? ServiceKind::App : ServiceKind::Ads, AnswerName(e), std::move(answerArgs),
                ctx_.Timing(step.after, step.afterFrames), [this, e, c] {
                  if (e == AdShowEvent::AppPaused || e == AdShowEvent::AppResumed)
                    ctx_.world().SetApplicationPaused(e == AdShowEvent::AppPaused);
                  else
                    Raise(c);
                });
  }
}

// Loads a banner once; after a success it may queue the next load itself. `extraDelay` is 0 for
// the first load and the refresh time for later ones.
void ScriptedAdMediation::LoadBanner(const std::string& adUnitId, float extraDelay) {
  const AdLoadScript& s = NextLoad(AdFormat::Banner);
  std::optional<AnswerTiming> timing = ctx_.Timing(s.after, s.afterFrames);
  // The refresh time comes on top of the script's own delay: with "after" 0.5 and a refresh of 30,
  // the next load is due 30.5 s after the previous one. An empty timing has nothing to extend and
  // is passed on as it is.
  if (timing) timing->seconds += std::max(0.0f, extraDelay);
  std::vector<JournalArg> args = UnitArgs(AdFormat::Banner, adUnitId);
  // Only a successful load queues another, so a scripted failure ends the refreshing of this
  // banner.
  if (!s.loads) {
    args.push_back({"errorCode", s.errorCode});
    ctx_.Answer(ServiceKind::Ads, "LoadFailed", std::move(args), timing, [this, adUnitId, code = s.errorCode] {
      Raise({AdFormat::Banner, AdEvent::LoadFailed, adUnitId, {}, {code, "The scripted banner failed to load"}, {}});
    });
    return;
  }
  AdInfo info{adUnitId, AdFormatText(AdFormat::Banner), s.networkName, "", s.creativeId, 0};
  // The values are copied into the callback, so it does not depend on the local script reference.
  ctx_.Answer(ServiceKind::Ads, "Loaded", std::move(args), timing,
              [this, adUnitId, info, revenue = s.revenue, refresh = s.refreshAfter] {
                Raise({AdFormat::Banner, AdEvent::Loaded, adUnitId, info, {}, {}});
                if (revenue > 0) {
                  // Revenue goes into a copy and a second event, so the Loaded event still reports
                  // 0.
                  AdInfo paid = info;
                  paid.revenue = revenue;
                  Raise({AdFormat::Banner, AdEvent::RevenuePaid, adUnitId, paid, {}, {}});
                }
                // Goes through NextLoad again, so a refresh can get a different script with its
                // own result and refresh time. It does not look at bannerShowing_: a hidden banner
                // keeps refreshing. A refresh of 0 counts as one; only a negative value stops.
                if (refresh >= 0) LoadBanner(adUnitId, refresh);
              });
}

void ScriptedAdMediation::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  std::vector<JournalArg> args = UnitArgs(AdFormat::Banner, adUnitId);
  args.push_back({"position", JournalText(position)});
  ctx_.Enter(ServiceKind::Ads, "CreateBanner", std::move(args));
  if (bannerShowing_.count(adUnitId)) return;  // one banner per unit; creating it again changes nothing
  // The entry marks the banner as created, and false means hidden until ShowBanner. Loading starts
  // at once, without waiting for the SDK to be initialised.
  bannerShowing_[adUnitId] = false;
  LoadBanner(adUnitId, 0);
}

void ScriptedAdMediation::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                                  const std::string& value) {
  // The parameter is only passed to Enter and changes nothing about later loads; the background
  // colour below is treated the same way.
  ctx_.Enter(ServiceKind::Ads, "SetBannerExtraParameter", {{"adUnitId", adUnitId}, {"key", key}, {"value", value}});
}

void ScriptedAdMediation::SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) {
  ctx_.Enter(ServiceKind::Ads, "SetBannerBackgroundColor", {{"adUnitId", adUnitId}, {"color", color.ToString()}});
}

void ScriptedAdMediation::ShowBanner(const std::string& adUnitId) {
  ctx_.Enter(ServiceKind::Ads, "ShowBanner", {{"adUnitId", adUnitId}});
  // Uses find and not operator[], which would add an entry for a unit never created; CreateBanner
  // would then take that banner as existing and not load it.
  if (auto it = bannerShowing_.find(adUnitId); it != bannerShowing_.end()) it->second = true;
}

void ScriptedAdMediation::HideBanner(const std::string& adUnitId) {
  ctx_.Enter(ServiceKind::Ads, "HideBanner", {{"adUnitId", adUnitId}});
  // Keeps the entry, so the banner still exists and can be shown again without another
  // CreateBanner.
  if (auto it = bannerShowing_.find(adUnitId); it != bannerShowing_.end()) it->second = false;
}

// Reads the state without passing through Enter, so asking leaves no call behind. A hidden banner
// and one never created both give false.
bool ScriptedAdMediation::isBannerShowing(const std::string& adUnitId) const {
  auto it = bannerShowing_.find(adUnitId);
  return it != bannerShowing_.end() && it->second;
}

}  // namespace engine
