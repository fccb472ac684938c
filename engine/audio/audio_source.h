#pragma once
// Plays audio clips. A source has one voice for its own clip (Play, Stop, Pause, UnPause) and any
// number of overlapping one-shot voices (PlayOneShot). Sound runs on real time, as the speakers do:
// the time scale does not slow it, the pitch does (pitch 2 plays twice as fast). A clip that does not
// loop ends on its own once its length has played; isPlaying then turns false.
//
// The play position is worked out from the world's real-time clock when asked, so it is exact to the
// frame whatever the frame rate: a 1 s clip started in a frame stops playing 1 s of frames later.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
  SKATE_TYPE(AudioSource, Behaviour)

 public:
  Ref<AudioClip> clip;
  bool playOnAwake = true;  // plays the clip whenever the source is enabled
  bool loop = false;
  bool mute = false;        // silences the source without stopping it

  float volume() const;     // within [0, 1]
  void setVolume(float v);
  float pitch() const;      // within [-3, 3]; playback runs at its magnitude
  void setPitch(float p);

  // Starts the clip from its beginning (restarting it when it plays or is paused).
  void Play();
  // Ends the clip and every one-shot.
  void Stop();
  // Freezes everything the source plays; UnPause goes on from there.
  void Pause();
  void UnPause();
  // Plays a clip once over whatever the source already plays, at volume x volumeScale.
  void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);

  // The clip or a one-shot is sounding (not while paused).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the clip; 0 when it is not playing.
  float time() const;
  void setTime(float seconds);
  // Voices sounding now: the clip and each one-shot still running.
  int voiceCount() const;

  static void Bind(TypeBuilder<AudioSource>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Voice {
    Ref<AudioClip> clip;
    double position;  // seconds into the clip at the anchor
    float volumeScale;
  };
  double clock() const;
  double elapsed() const;  // clip seconds played since the anchor
  double mainPosition() const;
  bool mainSounding() const;
  bool CanPlay(const char* what) const;
  // Moves every position up to now and drops what has ended.
  void Fold();

  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool playing_ = false;  // the clip voice was started and not stopped
  bool paused_ = false;
  double position_ = 0;   // of the clip voice, at the anchor
  double anchor_ = 0;     // real-time clock of the last fold
  std::vector<Voice> oneShots_;
};

}  // namespace engine
