/*
 * Answers device queries from fixed script values and journals the vibration requests. Requests do
 * not consult the script, so a Vibrate call is journaled even when HasVibrator returns false. The
 * three Vibrate overloads share one journal name and are told apart by their arguments.
 */
#include "engine/services/scripted/scripted_vibration.h"

#include "engine/services/scripted/scripted_context.h"

namespace engine {

ScriptedVibration::ScriptedVibration(ScriptedContext& context, VibrationScript script)
    : ctx_(context), script_(std::move(script)) {
  ctx_.DeclareMethods(ServiceKind::Vibration, {"Initialize", "OsVersion", "HasVibrator", "Vibrate", "Cancel"});
}

void ScriptedVibration::Initialize() { ctx_.Enter(ServiceKind::Vibration, "Initialize"); }

int ScriptedVibration::OsVersion() {
  ctx_.Enter(ServiceKind::Vibration, "OsVersion");
  return script_.osVersion;
}

bool ScriptedVibration::HasVibrator() {
  ctx_.Enter(ServiceKind::Vibration, "HasVibrator");
  return script_.hasVibrator;
}

void ScriptedVibration::Vibrate() { ctx_.Enter(ServiceKind::Vibration, "Vibrate"); }

void ScriptedVibration::Vibrate(int64_t milliseconds) {
  ctx_.Enter(ServiceKind::Vibration, "Vibrate", {{"milliseconds", JournalText(milliseconds)}});
}

void ScriptedVibration::Vibrate(std::span<const int64_t> pattern, int repeat) {
  std::string text;
  // The separator goes before each item but the first: durations 0, 100, 50 give "0,100,50", and
  // an empty pattern gives an empty text.
  for (size_t i = 0; i < pattern.size(); ++i) text += (i ? "," : "") + JournalText(pattern[i]);
  ctx_.Enter(ServiceKind::Vibration, "Vibrate", {{"pattern", text}, {"repeat", JournalText(repeat)}});
}

void ScriptedVibration::Cancel() { ctx_.Enter(ServiceKind::Vibration, "Cancel"); }

}  // namespace engine
