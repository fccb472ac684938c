// The sound player: the gap between two starts of one sound on game time, the pools and their
// round-robin, the SFX and music switches, pause and resume, and the rolling sound driven by speed.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "game/presentation/audio_manager.h"
#include "tests/support/world_test.h"

namespace skate::testing {
namespace {

using engine::AudioSource;
using engine::LogLevel;
using Sound = AudioManager::Sound;

class AudioManagerTest : public WorldTest {
 protected:
  Sound Entry(const std::string& name, float length, int instances = 1, bool loop = false) {
    Sound s;
    s.name = name;
    s.clip = &engine::AudioClip::Create(world(), name, length);
    s.maxInstances = instances;
    s.loop = loop;
    s.volume = 0.7f;
    s.pitch = 1.1f;
    return s;
  }
  AudioManager& Manager(std::vector<Sound> list) {
    engine::SceneObject& o = Make("Audio");
    o.SetActive(false);
    auto* m = o.AddComponent<AudioManager>();
    m->sounds = std::move(list);
    o.SetActive(true);
    return *m;
  }
  // The usual list: a one-shot, a pool of three, the two music tracks and the rolling sound.
  AudioManager& Standard() {
    AudioManager& m = Manager({Entry("Coin", 0.4f), Entry("hit", 10, 3), Entry("garage_bg", 60, 1, true),
                               Entry("race_bg", 60, 1, true), Entry("move_normal", 2, 1, true), Entry("win", 5)});
    Step(0.1f);  // past the first gap
    return m;
  }
  void Step(float seconds) { world().Step(seconds); }
  const Sound& Of(const AudioManager& m, const std::string& key) {
    for (const Sound& s : m.sounds)
      if (s.name == key) return s;
    throw std::runtime_error("no entry " + key);
  }
  // Which source of the sound was (re)started by the last Play: the one at its beginning.
  int Restarted(const AudioManager& m, const std::string& key) {
    const Sound& s = Of(m, key);
    for (size_t i = 0; i < s.sources.size(); ++i)
      if (s.sources[i]->isPlaying() && s.sources[i]->time() == 0) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(AudioManagerTest, EverySoundGetsItsPoolOnTheManagersObject) {
  AudioManager& m = Manager({Entry("Coin", 0.4f, 0), Entry("hit", 1, 3)});
  EXPECT_EQ(Of(m, "Coin").sources.size(), 1u);  // below one still makes one
  EXPECT_EQ(Of(m, "hit").sources.size(), 3u);
  EXPECT_EQ(m.sceneObject().GetComponents<AudioSource>().size(), 4u);
  const AudioSource& s = *Of(m, "hit").sources[0];
  EXPECT_FALSE(s.playOnAwake);
  EXPECT_FLOAT_EQ(s.volume(), 0.7f);
  EXPECT_FLOAT_EQ(s.pitch(), 1.1f);
  EXPECT_EQ(AudioManager::Instance(), &m);
  EXPECT_EQ(m.sceneObject().scene(), &world().keptScene());
}

TEST_F(AudioManagerTest, ASecondManagerRemovesItself) {
  AudioManager& first = Standard();
  engine::SceneObject& second = Make("Audio 2");
  second.AddComponent<AudioManager>();
  Step(0.02f);
  EXPECT_EQ(world().FindObject("Audio 2"), nullptr);
  EXPECT_EQ(AudioManager::Instance(), &first);
}

TEST_F(AudioManagerTest, TwoStartsOfOneSoundNeedTheGapOfGameTime) {
  struct Case {
    float gap;
    bool accepted;
  };
  AudioManager& m = Standard();
  for (const Case c : {Case{0.05f, true}, Case{0.04f, false}, Case{0.1f, true}, Case{0, false}}) {
    SCOPED_TRACE(c.gap);
    Step(0.2f);
    m.PlayCoin();
    double first = Of(m, "Coin").lastPlayTime;
    ASSERT_DOUBLE_EQ(first, world().time().time);
    if (c.gap > 0) Step(c.gap);
    m.PlayCoin();
    EXPECT_EQ(Of(m, "Coin").lastPlayTime != first, c.accepted);
    if (c.gap > 0) {
      EXPECT_EQ(Restarted(m, "Coin") == 0, c.accepted);
    }
  }
}

TEST_F(AudioManagerTest, TheFirstGapOfGameTimeIsSilent) {
  AudioManager& m = Manager({Entry("Coin", 0.4f)});
  Step(0.03f);
  m.PlayCoin();
  EXPECT_FALSE(m.IsPlaying("Coin"));
  Step(0.03f);
  m.PlayCoin();
  EXPECT_TRUE(m.IsPlaying("Coin"));
}

TEST_F(AudioManagerTest, WhileTheTimeScaleIsZeroOneStartIsAllThereIs) {
  AudioManager& m = Standard();
  world().time().timeScale = 0;
  m.PlayCoin();
  Step(0.5f);  // the clip ends on real time, the game clock stands
  EXPECT_FALSE(m.IsPlaying("Coin"));
  m.PlayCoin();
  EXPECT_FALSE(m.IsPlaying("Coin"));
  world().time().timeScale = 1;
  Step(0.05f);
  m.PlayCoin();
  EXPECT_TRUE(m.IsPlaying("Coin"));
}

TEST_F(AudioManagerTest, ABusyPoolTakesItsSourcesInTurnAndAnIdleOneFirst) {
  AudioManager& m = Standard();
  std::vector<int> taken;
  for (int i = 0; i < 7; ++i) {
    Step(0.05f);
    m.PlayHit();
    taken.push_back(Restarted(m, "hit"));
  }
  // Three idle sources first, then every source busy: 0, 1, 2, 0.
  EXPECT_EQ(taken, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
  EXPECT_EQ(Of(m, "hit").nextSourceIndex, 1);

  Of(m, "hit").sources[2]->Stop();
  Step(0.05f);
  m.PlayHit();
  EXPECT_EQ(Restarted(m, "hit"), 2);
  EXPECT_EQ(Of(m, "hit").nextSourceIndex, 1);  // an idle source does not move the cursor
  Step(0.05f);
  m.PlayHit();
  EXPECT_EQ(Restarted(m, "hit"), 1);
}

TEST_F(AudioManagerTest, TheSfxSwitchSilencesEverythingAndWarnsOfNothing) {
  AudioManager& m = Standard();
  m.PlayGaragebg();
  m.PlayHit();
  m.SetSFXEnabled(false);
  EXPECT_FALSE(m.IsPlaying("garage_bg"));
  EXPECT_FALSE(m.IsPlaying("hit"));
  Step(0.1f);
  m.PlayCoin();
  m.Play("no such sound");
  EXPECT_FALSE(m.IsPlaying("Coin"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

  m.ToggleSFX();  // on again: nothing starts by itself
  EXPECT_TRUE(m.IsSFXEnabled());
  EXPECT_FALSE(m.IsPlaying("garage_bg"));
  m.Play("no such sound");
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Sound 'no such sound' not found!"));
  m.ToggleSFX();
  EXPECT_FALSE(m.IsSFXEnabled());
}

TEST_F(AudioManagerTest, TheMusicSwitchHoldsBackOnlyTheMusic) {
  AudioManager& m = Standard();
  m.PlayGaragebg();
  m.SetMusicEnabled(false);
  EXPECT_FALSE(m.IsPlaying("garage_bg"));
  Step(0.1f);
  m.PlayRacebg();
  m.PlayCoin();
  EXPECT_FALSE(m.IsPlaying("race_bg"));
  EXPECT_TRUE(m.IsPlaying("Coin"));
  m.StopRacebg();  // no longer wanted

  m.SetMusicEnabled(true);  // the garage music comes back
  EXPECT_TRUE(m.IsPlaying("garage_bg"));
  EXPECT_FALSE(m.IsPlaying("race_bg"));

  // A paused track stays silent through UnpauseAll while the music is off.
  m.PauseAll();
  m.SetMusicEnabled(false);
  m.UnpauseAll();
  EXPECT_FALSE(m.IsPlaying("garage_bg"));
  // The SFX switch still silences everything, and forgets what was held.
  m.SetSFXEnabled(false);
  m.SetSFXEnabled(true);
  m.SetMusicEnabled(true);
  EXPECT_FALSE(m.IsPlaying("garage_bg"));
  Step(0.1f);
  m.PlayRacebg();
  EXPECT_TRUE(m.IsPlaying("race_bg"));
}

TEST_F(AudioManagerTest, PauseAndUnpauseRestartALoopAndResumeAOneShot) {
  AudioManager& m = Standard();
  m.PlayRacebg();
  m.PlayWin();
  Step(1);
  m.PauseAll();
  EXPECT_FALSE(m.IsPlaying("race_bg"));
  EXPECT_FALSE(m.IsPlaying("win"));
  Step(2);
  m.UnpauseAll();
  const AudioSource& loop = *m.GetAudioSource("race_bg");
  const AudioSource& oneShot = *m.GetAudioSource("win");
  EXPECT_TRUE(loop.isPlaying());
  EXPECT_FLOAT_EQ(loop.time(), 0);  // from its beginning
  EXPECT_TRUE(oneShot.isPlaying());
  EXPECT_NEAR(oneShot.time(), 1.1f, 1e-4);  // where it was: 1 s at pitch 1.1
  EXPECT_FALSE(m.IsPlaying("Coin"));  // not playing at the pause: stays silent
}

TEST_F(AudioManagerTest, TheRollingSoundFollowsTheSpeed) {
  AudioManager& m = Standard();
  m.PlaySoundMove(60);  // starts it, at the entry's own volume and pitch
  const AudioSource& move = *m.GetAudioSource("move_normal");
  EXPECT_TRUE(move.isPlaying());
  EXPECT_FLOAT_EQ(move.volume(), 0.7f);
  struct Case {
    float speed, volume, pitch;
  };
  for (const Case c : {Case{60, 0.0625f, 1.05f}, Case{240, 0.125f, 1.3f}, Case{-1, 0, 0.8f}, Case{0, 0, 0.8f}}) {
    SCOPED_TRACE(c.speed);
    m.PlaySoundMove(c.speed);
    EXPECT_FLOAT_EQ(move.volume(), c.volume);
    EXPECT_FLOAT_EQ(move.pitch(), c.pitch);
  }

  // With the SFX switch off the values still follow, and nothing starts.
  m.SetSFXEnabled(false);
  m.PlaySoundMove(120);
  EXPECT_FALSE(move.isPlaying());
  EXPECT_FLOAT_EQ(move.volume(), 0.125f);
}

TEST_F(AudioManagerTest, WithoutARollingSoundTheSpeedDoesNothing) {
  AudioManager& m = Manager({Entry("Coin", 0.4f)});
  Step(0.1f);
  m.PlaySoundMove(60);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  EXPECT_EQ(m.GetAudioSource("move_normal"), nullptr);
}

TEST_F(AudioManagerTest, ARandomScreamIsOneOfTheThree) {
  AudioManager& m = Manager({Entry("scream_male_1", 0.01f), Entry("scream__male_2", 0.01f),
                             Entry("scream__male_3", 0.01f), Entry("Coin", 0.01f)});
  std::set<std::string> heard;
  for (int i = 0; i < 60; ++i) {
    Step(0.1f);
    m.PlayRandomScreamMale();
    for (const Sound& s : m.sounds)
      if (m.IsPlaying(s.name)) heard.insert(s.name);
  }
  EXPECT_EQ(heard, (std::set<std::string>{"scream_male_1", "scream__male_2", "scream__male_3"}));
}

TEST_F(AudioManagerTest, ADuplicateKeyPlaysTheLaterEntryAndStopAllReachesBoth) {
  AudioManager& m = Manager({Entry("Coin", 5), Entry("Coin", 5), Entry("", 5)});
  EXPECT_TRUE(log.Has(LogLevel::Warning, "AudioManager: sound entry 2 has no name and cannot be played by name."));
  Step(0.1f);
  m.PlayCoin();
  EXPECT_FALSE(m.sounds[0].sources[0]->isPlaying());
  EXPECT_TRUE(m.sounds[1].sources[0]->isPlaying());
  m.sounds[0].sources[0]->Play();
  m.StopAllSounds();
  EXPECT_FALSE(m.sounds[0].sources[0]->isPlaying());
  EXPECT_FALSE(m.sounds[1].sources[0]->isPlaying());
}

TEST_F(AudioManagerTest, LookUpsOfMissingKeysAreSilent) {
  AudioManager& m = Standard();
  m.Stop("nope");
  EXPECT_FALSE(m.IsPlaying("nope"));
  EXPECT_EQ(m.GetAudioSource("nope"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  m.PlayHit();
  Step(0.05f);
  m.PlayHit();
  EXPECT_EQ(m.GetAudioSource("hit"), Of(m, "hit").sources[0].get());  // the first playing one
  Of(m, "hit").sources[0]->Stop();
  EXPECT_EQ(m.GetAudioSource("hit"), Of(m, "hit").sources[1].get());
}

}  // namespace
}  // namespace skate::testing
