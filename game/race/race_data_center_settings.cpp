// The race data center's settings, nitro and race state: the setting announcements (which also reach
// the audio manager and the vibration controller), the settings and nitro records, and the race
// finish.

#include <fmt/format.h>

#include <limits>

#include "engine/log/log.h"
#include "engine/reflect/value_convert.h"
#include "engine/time/time.h"
#include "game/presentation/nitro_controller.h"
#include "game/presentation/settings_ui_controller.h"
#include "game/race/race_data_center.h"

namespace skate {
namespace {

// Seconds of a race, rounded to the nearest whole second with halves to the even neighbour; a race
// longer than an int holds is reported as the longest one.
int WholeSeconds(double seconds) {
  try {
    return engine::ConvertNumber(engine::Value(seconds), engine::types::Int()).asInt();
  } catch (const engine::ConversionError&) {
    return seconds < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  }
}

}  // namespace

void RaceDataCenter::onOnOffMusicChanged() { onToggleMusicChanged.Invoke(isMusic); }

void RaceDataCenter::onOnOffSoundChanged() {
  onToggleSoundChanged.Invoke(isSound);
  if (AudioManager* audio = audioManager.get()) audio->SetSFXEnabled(isSound);
}

void RaceDataCenter::onOnOffHapticChanged() {
  onToggleHapticChanged.Invoke(isHaptic);
  if (VibrateController* haptics = vib.get()) haptics->enableVibration = isHaptic;
}

void RaceDataCenter::OnSettingsChanged() {
  onSettingsChanged.Invoke(std::make_shared<settings_ui_controller::Data>(isMusic, isSound, isHaptic), false);
}

void RaceDataCenter::OnNitroDataChanged() {
  onNitroDataChanged.Invoke(std::make_shared<nitro_controller::Data>(nitro_count, current_lvl), false);
}

void RaceDataCenter::finishGame() {
  if (isStart && !isPause) {
    current_level_process = 1;
    LevelWinData win;
    win.levelDisplay = LevelDisplayNumber();
    win.levelDisplayOrigin = levelDisplayOrigin;
    win.timePlaySeconds = WholeSeconds(engine::Time::timeAsDouble() - static_cast<double>(levelStartTime));
    win.adsRewardTotal = rewardCountInLevel;
    win.booster = nitroUsedInLevel;
    win.goldRemain = coin;
    onAnalytics_LevelWin.Invoke(win);
    engine::Log::Info(fmt::format(
        "[Analytics] Level Win - Display: {}, Origin: {}, Time: {}s, Rewards: {}, Booster Used: {}, Gold: {}",
        win.levelDisplay, win.levelDisplayOrigin, win.timePlaySeconds, win.adsRewardTotal, win.booster,
        win.goldRemain));
  }
  isStart = false;
  isFinish = true;
  PushPlayerData(true, false);
  onGameFinish.Invoke();
}

}  // namespace skate
