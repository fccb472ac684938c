/*
 * Works out play positions from the real-time clock instead of stepping them each frame. A
 * position is stored as of an anchor time, and elapsed gives what has played since. Fold moves the
 * positions and the anchor up to now; the methods that change pitch, pause state or voices call it
 * before the change, so time already played is counted under the old settings. Queries leave the
 * state as it is.
 */
#include "engine/audio/audio_source.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace engine {
namespace {

// A missing clip has length 0, so Fold drops a one-shot whose clip has been destroyed.
double Length(const Ref<AudioClip>& c) { return c ? std::max(0.0f, c->length) : 0.0; }

}  // namespace

double AudioSource::clock() const { return attached() ? world().time().unscaledTime : 0.0; }

double AudioSource::elapsed() const {
  if (paused_) return 0;
  // Pitch -2 plays forward at double speed: 1.5 s on the clock make 3 s of clip.
  return std::max(0.0, clock() - anchor_) * std::fabs(pitch());
}

double AudioSource::mainPosition() const { return position_ + elapsed(); }

bool AudioSource::mainSounding() const {
  if (!playing_ || !clip) return false;
  double length = Length(clip);
  return loop ? length > 0 : mainPosition() < length;
}

void AudioSource::Fold() {
  double played = elapsed();
  anchor_ = clock();
  if (played <= 0) return;
  if (playing_) {
    position_ += played;
    double length = Length(clip);
    if (loop && length > 0) {
      // Keeps a loop's position inside the clip: 2.5 s into a 1 s clip becomes 0.5 s.
      position_ = std::fmod(position_, length);
    } else if (position_ >= length) {
      playing_ = false;
      position_ = 0;
    }
  }
  for (Voice& v : oneShots_) v.position += played;
  std::erase_if(oneShots_, [](const Voice& v) { return v.position >= Length(v.clip); });
}

// Clamped on reading too, since Bind exposes volume_ itself and not setVolume.
float AudioSource::volume() const { return math::Clamp01(volume_); }
void AudioSource::setVolume(float v) { volume_ = math::Clamp01(v); }
float AudioSource::pitch() const { return math::Clamp(pitch_, -3.0f, 3.0f); }

void AudioSource::setPitch(float p) {
  Fold();
  pitch_ = math::Clamp(p, -3.0f, 3.0f);
}

bool AudioSource::CanPlay(const char* what) const {
  if (attached() && isActiveAndEnabled()) return true;
  Log::Warning(fmt::format("AudioSource '{}': cannot {} while the source is disabled.", name(), what), this);
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("play") || !clip) return;
  Fold();
  playing_ = true;
  // The pause flag is shared, so this also lets paused one-shots go on.
  paused_ = false;
  position_ = 0;
}

void AudioSource::Stop() {
  Fold();
  playing_ = false;
  paused_ = false;
  position_ = 0;
  oneShots_.clear();
}

void AudioSource::Pause() {
  Fold();
  paused_ = true;
}

void AudioSource::UnPause() {
  // While paused, elapsed is 0, so this only moves the anchor to now. With the flag cleared first,
  // the whole pause would count as played.
  Fold();
  paused_ = false;
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Error(fmt::format("AudioSource '{}': PlayOneShot was given no clip.", name()), this);
    return;
  }
  if (!CanPlay("play a one-shot")) return;
  Fold();
  if (Length(Ref<AudioClip>(oneShot)) > 0) oneShots_.push_back({Ref<AudioClip>(oneShot), 0.0, volumeScale});
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  if (mainSounding()) return true;
  double played = elapsed();
  // Ended one-shots stay in the list until a later Fold, hence the test against the length.
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const Voice& v) { return v.position + played < Length(v.clip); });
}

int AudioSource::voiceCount() const {
  double played = elapsed();
  int n = mainSounding() ? 1 : 0;
  for (const Voice& v : oneShots_)
    if (v.position + played < Length(v.clip)) ++n;
  return n;
}

float AudioSource::time() const {
  if (!mainSounding()) return 0.0f;
  double p = mainPosition();
  double length = Length(clip);
  return static_cast<float>(loop && length > 0 ? std::fmod(p, length) : p);
}

void AudioSource::setTime(float seconds) {
  Fold();
  // A clip that does not loop counts as ended when set to its full length.
  position_ = std::clamp(static_cast<double>(seconds), 0.0, Length(clip));
}

void AudioSource::OnEnable() {
  anchor_ = clock();
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Bind(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Field("loop", &AudioSource::loop);
  t.Field("mute", &AudioSource::mute);
  t.Field("volume", &AudioSource::volume_).Range(0.0f, 1.0f);
  t.Field("pitch", &AudioSource::pitch_).Range(-3.0f, 3.0f);
  t.Property("isPlaying", &AudioSource::isPlaying);
  t.Property("time", &AudioSource::time, &AudioSource::setTime);
  t.Method("Play", &AudioSource::Play);
  t.Method("Stop", &AudioSource::Stop);
  t.Method("Pause", &AudioSource::Pause);
  t.Method("UnPause", &AudioSource::UnPause);
  t.Method("PlayOneShot", &AudioSource::PlayOneShot, {"clip", "volumeScale"}).Defaults({1.0f});
}

SKATE_REGISTER_TYPE(AudioSource)

}  // namespace engine
