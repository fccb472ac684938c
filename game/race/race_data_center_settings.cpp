// The race data center's settings, nitro and race state: the three settings and their announcements
// (which also reach the audio manager and the vibration controller), the settings and nitro records,
// the nitro charges, and the race's start, pause, resume and finish with the player-data pushes that
// stop and release the racers.

#include <fmt/format.h>

#include <limits>
#include <string>

#include "engine/log/log.h"
#include "engine/reflect/value_convert.h"
#include "engine/time/time.h"
#include "game/presentation/nitro_controller.h"
#include "game/presentation/settings_ui_controller.h"
#include "game/race/race_data_center.h"

namespace skate {
namespace {

const char* Flag(bool b) { return b ? "True" : "False"; }

// The nitro count comes from the saved game, so it may already stand at the int limit; n >= 0.
int Plus(int value, int n) {
  return value > std::numeric_limits<int>::max() - n ? std::numeric_limits<int>::max() : value + n;
}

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

// --- settings ---

void RaceDataCenter::toggleMusic() {
  isMusic = !isMusic;
  onOnOffMusicChanged();
}

void RaceDataCenter::toggleSound() {
  isSound = !isSound;
  onOnOffSoundChanged();
}

void RaceDataCenter::toggleHaptic() {
  isHaptic = !isHaptic;
  onOnOffHapticChanged();
}

void RaceDataCenter::onOffMusic(bool value) {
  isMusic = value;
  engine::Log::Info(std::string("isMusic_") + Flag(isMusic), this);
  onOnOffMusicChanged();
}

void RaceDataCenter::onOffSound(bool value) {
  isSound = value;
  onOnOffSoundChanged();
}

void RaceDataCenter::onOffHaptic(bool value) {
  isHaptic = value;
  onOnOffHapticChanged();
}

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

// --- nitro ---

void RaceDataCenter::OnNitroDataChanged() {
  onNitroDataChanged.Invoke(std::make_shared<nitro_controller::Data>(nitro_count, current_lvl), false);
}

void RaceDataCenter::addOneNitro() {
  isUnlockedBooster = true;
  nitro_count = Plus(nitro_count, 1);
  OnNitroDataChanged();
}

void RaceDataCenter::AddNitro() {
  nitro_count = Plus(nitro_count, 2);
  OnNitroDataChanged();
}

void RaceDataCenter::useNitro() {
  if (nitro_count <= 0) return;
  --nitro_count;
  if (IsRaceRunning()) {
    nitroUsedInLevel = Plus(nitroUsedInLevel, 1);
    engine::Log::Info(fmt::format("[Nitro] Used in level: {}", nitroUsedInLevel), this);
  }
  onUseNitro.Invoke();
  OnNitroDataChanged();
  if (nitro_count == 0) onNitroCountZero.Invoke();
}

void RaceDataCenter::watchAdsToGetNitro() { onWatchAdsToGetNitroDone.Invoke(); }

void RaceDataCenter::checkNeedToHideNitroWatchAds() {
  if (nitro_count > 0) needToHideNitroWatchAds.Invoke();
}

// --- race state ---

void RaceDataCenter::startGame() {
  if (!isFinish) return;  // a race is running
  rewardCountInLevel = 0;
  current_level_process = 0;
  levelStartTime = engine::Time::time();
  nitroUsedInLevel = 0;
  nextMilestone = 20;
  lastCheckedProgress = 0;
  isStart = true;
  isFinish = false;
  PushPlayerData(isPause, false);
  onGameStart.Invoke();
  const int display = LevelDisplayNumber();
  onAnalytics_LevelStart.Invoke(display, levelDisplayOrigin, coin);
  engine::Log::Info(
      fmt::format("[Analytics] Level Start - Display: {}, Origin: {}, Gold: {}", display, levelDisplayOrigin, coin),
      this);
}

void RaceDataCenter::Pause() {
  isPause = true;
  PushPlayerData(true, false);
  onGamePause.Invoke();
}

void RaceDataCenter::UnPause() {
  isPause = false;
  PushPlayerData(!isStart, false);
  onGameUnPause.Invoke();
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
