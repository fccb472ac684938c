#pragma once
// The game's one sound player. It holds the authored list of named sounds, gives every sound its own
// small pool of audio sources (made once, when the manager is created) and plays sounds by name, at
// most once per `minTimeBetweenSameSfx` of game time each. The SFX switch silences everything it owns,
// background music included; the music switch stops and holds back only the two music keys, and
// lets them play again when it is switched back on. It also pauses and resumes everything at once,
// drives the rolling sound's volume and pitch from the board's speed, and has one Play and one Stop
// operation without arguments per sound, for the event graph and editor-wired events.
//
// One instance, kept across scene loads; a later one destroys its own object.

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/reflect/reflected.h"
#include "engine/reflect/type_macros.h"
#include "game/foundation/core/persistent_singleton.h"

namespace skate {

class AudioManager : public engine::Behaviour, public PersistentSingleton<AudioManager> {
  SKATE_TYPE(AudioManager, engine::Behaviour)

 public:
  // One entry of the authored sound list.
  struct Sound : engine::Record {
    SKATE_TYPE(Sound, engine::Record)

    std::string name;               // the key; looked up exactly, case included
    engine::Ref<engine::AudioClip> clip;
    float volume = 1;               // 0..1, set on the sources at creation and at every start
    float pitch = 1;                // 0.1..3, likewise
    bool loop = false;
    int maxInstances = 1;           // 1..10 sources; below 1 still makes one
    // Run-time state, not authored.
    std::vector<engine::Ref<engine::AudioSource>> sources;
    double lastPlayTime = 0;        // game time of the last start through Play
    int nextSourceIndex = 0;        // round-robin cursor, moved only when every source is busy

    static void Bind(engine::TypeBuilder<Sound>& t);
  };

  // The music keys the music switch holds back.
  static constexpr const char* kGarageMusic = "garage_bg";
  static constexpr const char* kRaceMusic = "race_bg";
  // The rolling sound that PlaySoundMove drives.
  static constexpr const char* kMoveSound = "move_normal";
  // PlaySoundMove: the speed at which the rolling sound is loudest and highest, m/s.
  static constexpr float kMoveFullSpeed = 120;

  std::vector<Sound> sounds;            // the authored list
  bool sfxEnabled = true;               // the SFX switch
  float minTimeBetweenSameSfx = 0.05f;  // seconds of game time between two starts of one sound

  // Starts one instance of a sound. Nothing while the SFX switch is off; a missing key is a warning.
  void Play(const std::string& soundName);
  void Stop(const std::string& soundName);
  void StopAll();
  void StopAllSounds() { StopAll(); }
  // The first playing source of a sound, else its first source; nullptr for a missing key.
  engine::AudioSource* GetAudioSource(const std::string& soundName) const;
  bool IsPlaying(const std::string& soundName) const;

  // Switching off stops every sound at once; switching on starts nothing.
  void SetSFXEnabled(bool enabled);
  bool IsSFXEnabled() const { return sfxEnabled; }
  void ToggleSFX();
  // Switching off stops the music and holds it back; switching on plays the music that was held.
  void SetMusicEnabled(bool enabled);
  bool IsMusicEnabled() const { return musicEnabled; }

  void PlayRandomScreamMale();
  // Volume and pitch of the rolling sound from the speed (m/s); starts it when it is silent.
  void PlaySoundMove(float speed);
  // Pauses every playing source; UnpauseAll restarts the looping ones and resumes the others.
  void PauseAll();
  void UnpauseAll();

  // One wrapper per sound key, in the order of the authored list's keys.
  void PlayCoin();
  void StopCoin();
  void PlayKick();
  void StopKick();
  void PlayScreammale1();
  void StopScreammale1();
  void PlayScreammale2();
  void StopScreammale2();
  void PlayScreammale3();
  void StopScreammale3();
  void PlayBoost();
  void StopBoost();
  void PlayWin();
  void StopWin();
  void PlayDrrift();
  void StopDrrift();
  void PlaySkateboartstart();
  void StopSkateboartstart();
  void PlaySkateboartland();
  void StopSkateboartland();
  void PlayMovenormal();
  void StopMovenormal();
  void PlayUpgrade();
  void StopUpgrade();
  void PlayNear();
  void StopNear();
  void PlayGaragebg();
  void StopGaragebg();
  void PlayRacebg();
  void StopRacebg();
  void PlayRankingup();
  void StopRankingup();
  void PlayRankingconfim();
  void StopRankingconfim();
  void PlayHit();
  void StopHit();
  void PlayCrash();
  void StopCrash();

  static void Bind(engine::TypeBuilder<AudioManager>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void BuildPools();
  Sound* Find(const std::string& soundName);
  const Sound* Find(const std::string& soundName) const;
  static bool IsMusic(const std::string& soundName);
  void Hold(const std::string& soundName);

  std::unordered_map<std::string, size_t> soundDict;  // key -> place in `sounds`
  // Sources paused by PauseAll, each with its loop flag at the moment of pausing.
  std::vector<std::pair<engine::Ref<engine::AudioSource>, bool>> pausedSources;
  engine::Ref<engine::AudioSource> move_sound;
  bool musicEnabled = true;
  std::vector<std::string> heldMusic;  // music asked for (or cut) while the music switch is off
};

}  // namespace skate
