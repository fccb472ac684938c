/*
 * Moves configuration values through three stages: the scripted fetch results, the fetched set
 * waiting in fetched_, and the active set that GetValue reads. A fetch alone changes no readable
 * value; a later activation must promote it. Both steps happen inside scheduled answers, before
 * the caller's completion runs, so the completion already sees the new state.
 */
#include "engine/services/scripted/scripted_remote_config.h"

#include <algorithm>

#include "engine/services/scripted/scripted_context.h"

namespace engine {

// active_ copies from the member script_, not from the moved-from parameter, so script_ must stay
// declared before active_.
ScriptedRemoteConfig::ScriptedRemoteConfig(ScriptedContext& context, RemoteConfigScript script)
    : ctx_(context), script_(std::move(script)), active_(script_.activeAtStart) {
  ctx_.DeclareMethods(ServiceKind::RemoteConfig,
                      {"Settings", "SetSettingsAsync", "FetchAsync", "ActivateAsync", "ActiveValueCount", "GetValue"});
}

RemoteConfigSettings ScriptedRemoteConfig::Settings() {
  ctx_.Enter(ServiceKind::RemoteConfig, "Settings");
  return settings_;
}

void ScriptedRemoteConfig::SetSettingsAsync(const RemoteConfigSettings& settings, std::function<void()> done) {
  ctx_.Enter(ServiceKind::RemoteConfig, "SetSettingsAsync",
             {{"minimumFetchIntervalMs", JournalText(static_cast<int64_t>(settings.minimumFetchIntervalMs))},
              {"fetchTimeoutMs", JournalText(static_cast<int64_t>(settings.fetchTimeoutMs))}});
  // Takes effect at once; only the confirmation waits for the answer.
  settings_ = settings;
  ctx_.Answer(ServiceKind::RemoteConfig, "SettingsSet", {}, ctx_.Timing(0), std::move(done));
}

const FetchScript& ScriptedRemoteConfig::NextFetch() {
  static const FetchScript kSucceedsEmpty;
  if (script_.fetches.empty()) return kSucceedsEmpty;
  // The last script repeats once the list runs out: with two scripts, successive fetches use
  // indexes 0, 1, 1, 1.
  return script_.fetches[std::min<size_t>(static_cast<size_t>(fetchesTaken_++), script_.fetches.size() - 1)];
}

void ScriptedRemoteConfig::FetchAsync(double maxCacheAgeSeconds, std::function<void(FetchStatus)> completion) {
  ctx_.Enter(ServiceKind::RemoteConfig, "FetchAsync", {{"maxCacheAgeSeconds", JournalText(maxCacheAgeSeconds)}});
  const FetchScript& s = NextFetch();
  ctx_.Answer(ServiceKind::RemoteConfig, "FetchCompleted",
              {{"status", JournalText(s.result)}, {"values", JournalText(static_cast<int64_t>(s.values.size()))}},
              ctx_.Timing(s.after, s.afterFrames),
              [this, status = s.result, values = s.values, completion = std::move(completion)] {
                // A success replaces the waiting set whole, even with no values; any other status
                // keeps what an earlier fetch left.
                if (status == FetchStatus::Success) fetched_ = values;
                if (completion) completion(status);
              });
}

void ScriptedRemoteConfig::ActivateAsync(std::function<void(bool)> completion) {
  ctx_.Enter(ServiceKind::RemoteConfig, "ActivateAsync");
  ctx_.Answer(ServiceKind::RemoteConfig, "Activated", {}, ctx_.Timing(script_.activateAfter, script_.activateAfterFrames),
              [this, completion = std::move(completion)] {
                // Checked when the answer runs, not at the call, so a fetch that finishes in
                // between still counts.
                bool activated = fetched_.has_value();
                if (activated) {
                  active_ = std::move(*fetched_);
                  // Moving the vector out leaves the optional engaged, so without the reset a
                  // second activation would report true and overwrite the active values.
                  fetched_.reset();
                }
                if (completion) completion(activated);
              });
}

size_t ScriptedRemoteConfig::ActiveValueCount() {
  ctx_.Enter(ServiceKind::RemoteConfig, "ActiveValueCount");
  return active_.size();
}

RemoteValue ScriptedRemoteConfig::GetValue(const std::string& key) {
  ctx_.Enter(ServiceKind::RemoteConfig, "GetValue", {{"key", key}});
  // With duplicate keys the first entry wins.
  for (const RemoteEntry& e : active_)
    if (e.key == key) return RemoteValue(e.value, RemoteValueSource::Remote);
  return {};
}

}  // namespace engine
