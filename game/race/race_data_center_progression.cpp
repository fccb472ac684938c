// The race data center's progression: the level advance with its delayed notices and the level push,
// the race's progress milestones and rewarded-ad count, the days played since the first open, the new
// day check, the hand-over of the days to the ad manager's interstitial capping, the session check and
// the debug level selector.
//
// The three saved dates are local wall-clock times written as "yyyy-MM-dd HH:mm:ss" (Gregorian,
// ASCII digits) from the engine's clock, and read back in exactly that form: any other text, an edited
// save's among them, takes the error road of the check that reads it.

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/clock.h"
#include "engine/log/log.h"
#include "game/presentation/nitro_controller.h"
#include "game/race/level_manager.h"
#include "game/race/race_data_center.h"
#include "game/services/max_instances.h"

namespace skate {
namespace {

using engine::Clock;
using engine::DateTime;
using engine::Log;

constexpr const char* kDateFormat = "yyyy-MM-dd HH:mm:ss";
constexpr double kNewSessionMinutes = 5.0;  // a session ends this long after it began
constexpr int kBoosterNoticeLevel = 2;       // the level index whose arrival shows the booster
constexpr int kDailyMissionLevel = 3;        // the level index whose arrival unlocks daily missions
constexpr float kNoticeDelaySeconds = 0.2f;  // game time after the frame that follows the advance
constexpr int kMilestoneStep = 20;           // progress milestones every 20 %
constexpr int kLastMilestone = 80;           // the last one reported

std::string NowText() { return Clock::Now().Format(kDateFormat); }

// The saved date; throws with the text the error lines carry. The text itself is not repeated: it
// comes from the saved game and may be of any length.
DateTime ReadDate(const std::string& text) {
  std::optional<DateTime> date = DateTime::Parse(text, kDateFormat);
  if (!date || date->year < 1) throw std::runtime_error("The saved date is not of the form yyyy-MM-dd HH:mm:ss.");
  return *date;
}

}  // namespace

void RaceDataCenter::NextLevel() {
  const bool boosterUnlocked = isUnlockedBooster;
  // The index has no bound but the int's: the saved game may hold any value.
  if (current_lvl < std::numeric_limits<int>::max()) ++current_lvl;
  if (!boosterUnlocked && current_lvl == kBoosterNoticeLevel) StartRoutine(InvokeNextFrame(onShowUnlockedBooster));
  if (current_lvl == kDailyMissionLevel) {
    StartRoutine(InvokeNextFrame(onUnlockDailyMission));
    Log::Info("[RaceDataCenter] Unlock Daily Mission at Level 3");
  }
  OnLevelChanged();
}

// The notice waits for the level push to reach the level manager and its screens first.
engine::Routine RaceDataCenter::InvokeNextFrame(engine::WiredEvent<>& notice) {
  co_await engine::NextFrame();
  co_await engine::Seconds(kNoticeDelaySeconds);
  notice.Invoke();
}

void RaceDataCenter::updateLevelDisplayOrigin(int level) { levelDisplayOrigin = level; }

void RaceDataCenter::IncRewardCountInLevel() {
  if (isStart && rewardCountInLevel < std::numeric_limits<int>::max()) ++rewardCountInLevel;
}

void RaceDataCenter::updateCurrentLevelProcess(float value) {
  if (!IsRaceRunning()) return;
  // In single precision, as the progress arrives: 0.53 is 52 %.
  const float percent = std::floor(value * 100.0f);
  // The value comes through the event bus; one that is no number, or no whole percentage an int
  // holds, would make the conversion undefined.
  constexpr float kIntLimit = 2147483648.0f;  // 2^31
  if (!(percent >= -kIntLimit && percent < kIntLimit)) {
    Log::Warning(fmt::format("[RaceDataCenter] Progress {} is not a share of the race; ignored.", value));
    return;
  }
  current_level_process = value;
  const int percentage = static_cast<int>(percent);
  if (percentage <= lastCheckedProgress) return;
  lastCheckedProgress = percentage;
  // One milestone per call at most: a jump past two reports the first, the next higher value the
  // second.
  if (percentage >= nextMilestone && nextMilestone <= kLastMilestone) {
    FireLevelProgressTracking(nextMilestone);
    nextMilestone += kMilestoneStep;
  }
}

void RaceDataCenter::FireLevelProgressTracking(int percentage) {
  const int display = LevelDisplayNumber();
  onAnalytics_LevelProgress.Invoke(display, levelDisplayOrigin, percentage);
  Log::Info(fmt::format("[Analytics] Level Progress - Display: {}, Origin: {}, Progress: {}%", display,
                        levelDisplayOrigin, percentage));
}

void RaceDataCenter::OnLevelChanged() {
  onLevelChanged.Invoke(std::make_shared<LevelManager::Data>(current_lvl), true);
  OnNitroDataChanged();
}

void RaceDataCenter::CalculateDaysPlayed() {
  if (firstOpenDate.empty()) {
    firstOpenDate = NowText();
    lastOpenDate = firstOpenDate;
    daysPlayed = 0;
    Log::Info(fmt::format("[RaceDataCenter] First Open - Days Played: {}", daysPlayed));
    onDaysPlayedChanged.Raise(0);
    onAnalytics_FirstOpen.Invoke();
    onAnalytics_FirstOpenLoading.Invoke();
    return;
  }
  try {
    const DateTime firstOpen = ReadDate(firstOpenDate);
    // Both dates lie within years 1 to 9999, so the count fits an int. Negative when the device clock
    // stands before the first open.
    daysPlayed = static_cast<int>(DateTime::CalendarDaysBetween(firstOpen, Clock::Now()));
    lastOpenDate = NowText();
    Log::Info(fmt::format("[RaceDataCenter] Days Played: {} (First Open: {})", daysPlayed, firstOpenDate));
    onDaysPlayedChanged.Raise(daysPlayed);
  } catch (const std::exception& e) {
    Log::Error(std::string("[RaceDataCenter] Error calculating days played: ") + e.what());
    daysPlayed = 0;
  }
}

void RaceDataCenter::CheckDailyUpdate() {
  if (lastOpenDate.empty()) return;
  try {
    const DateTime lastOpen = ReadDate(lastOpenDate);
    if (Clock::Now().DayNumber() <= lastOpen.DayNumber()) return;
    Log::Info("[RaceDataCenter] New day detected! Recalculating days played...");
    const int before = daysPlayed;
    CalculateDaysPlayed();
    if (daysPlayed != before && MaxInstances::Ins()) UpdateInterCappingByDay();
  } catch (const std::exception& e) {
    Log::Error(std::string("[RaceDataCenter] Error checking daily update: ") + e.what());
  }
}

void RaceDataCenter::UpdateInterCappingByDay() {
  MaxInstances* ads = MaxInstances::Ins();
  if (!ads) {
    Log::Warning("[RaceDataCenter] MaxInstances not ready yet!");
    return;
  }
  ads->UpdateInterCappingByDay(daysPlayed);
  Log::Info(fmt::format("[RaceDataCenter] Updated Inter Capping for Day {}", daysPlayed));
}

engine::Routine RaceDataCenter::WaitAndUpdateInterCapping() {
  while (!MaxInstances::Ins()) co_await engine::NextFrame();
  co_await engine::NextFrame();
  UpdateInterCappingByDay();
}

void RaceDataCenter::CheckAndFireSessionStart() {
  if (!lastSessionTime.empty()) {
    try {
      const double minutes = DateTime::MinutesBetween(ReadDate(lastSessionTime), Clock::Now());
      if (minutes < kNewSessionMinutes) {
        Log::Info(fmt::format("[Session] Same session - only {:.1f} minutes", minutes));
        return;
      }
      Log::Info(fmt::format("[Session] New session after {:.1f} minutes", minutes));
    } catch (const std::exception& e) {
      Log::Error(std::string("[Session] Error parsing lastSessionTime: ") + e.what());
    }
  }
  lastSessionTime = NowText();
  onAnalytics_SessionStart.Invoke();
  Log::Info("[Analytics] Session Start");
}

void RaceDataCenter::InitLevelDropdown() {
  engine::Dropdown* dropdown = levelDropdown.get();
  if (!dropdown) return;
  dropdown->ClearOptions();
  std::vector<std::string> labels;
  labels.reserve(debugMaxLevel > 0 ? static_cast<size_t>(debugMaxLevel) : 0);
  for (int n = 1; n <= debugMaxLevel; ++n) labels.push_back(fmt::format("Level {}", n));
  dropdown->AddOptions(labels);
  dropdown->setValue(current_lvl);
  dropdown->RefreshShownValue();
  dropdown->onValueChanged.RemoveListener(this, &RaceDataCenter::OnLevelDropdownChanged);
  dropdown->onValueChanged.AddListener(this, &RaceDataCenter::OnLevelDropdownChanged);
}

void RaceDataCenter::OnLevelDropdownChanged(int index) {
  current_lvl = index;
  OnLevelChanged();
  Log::Info(fmt::format("[Debug] Set level to: {}", index + 1));
}

}  // namespace skate
