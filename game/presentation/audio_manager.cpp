/*
 * Plays named sounds from pools of audio sources that BuildPools creates on the manager's own
 * scene object. OnCreate has to build the pools first, because name lookups go through soundDict,
 * which is empty until then. The wrappers, the random scream, the rolling sound and the release of
 * held music all start sounds through Play, so its switch, lookup and interval checks apply to
 * them alike. UnpauseAll is the exception and drives the sources directly. Two lists carry state
 * between calls: heldMusic for the music switch and pausedSources for the pause pair.
 */
#include "game/presentation/audio_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {
namespace {

// The keys the game plays, spelled as the authored list spells them.
const std::string kCoin = "Coin";
const std::string kKick = "kick";
const std::string kScreamMale1 = "scream_male_1";
const std::string kScreamMale2 = "scream__male_2";
const std::string kScreamMale3 = "scream__male_3";
const std::string kBoost = "Boost";
const std::string kWin = "win";
const std::string kDrrift = "Drrift";
const std::string kSkateboartStart = "skate_boart_start";
const std::string kSkateboartLand = "skate_boart_land";
// Taken from the header's constant, as are the two music keys below, so that each of these keys is
// spelled in one place.
const std::string kMoveNormal = AudioManager::kMoveSound;
const std::string kUpgrade = "upgrade";
const std::string kNear = "near";
const std::string kGarageBg = AudioManager::kGarageMusic;
const std::string kRaceBg = AudioManager::kRaceMusic;
const std::string kRankingUp = "ranking_up";
const std::string kRankingConfim = "ranking_confim";
const std::string kHit = "hit";
const std::string kCrash = "crash";

// Points at the keys above instead of copying them; PlayRandomScreamMale indexes it with 0..2.
const std::array<const std::string*, 3> kScreams = {&kScreamMale1, &kScreamMale2, &kScreamMale3};

// Keys come from scene data and the event graph; a log line shows at most this much of one.
constexpr size_t kMaxLoggedKey = 64;

// Cuts by bytes: a key of 100 bytes gives its first 64, a shorter one comes back whole. The result
// points into `key`, so it must not outlive that string.
std::string_view Clipped(const std::string& key) {
  return std::string_view(key).substr(0, std::min(key.size(), kMaxLoggedKey));
}

}  // namespace

// --- creation ---

void AudioManager::OnCreate() {
  // A manager that fails to claim the instance builds no pools; its soundDict stays empty and name
  // lookups on it find nothing.
  if (!ClaimInstance(*this)) return;
  BuildPools();
  // Must follow BuildPools. Nothing is playing yet, so this is the first source of the pool, or
  // null when the list has no such key, in which case PlaySoundMove does nothing.
  move_sound = GetAudioSource(kMoveNormal);
}

void AudioManager::OnDestroy() { ReleaseInstance(*this); }

// Adds one component per instance: entries with maxInstances 3 and 0 give 3 + 1 = 4 sources.
// Nothing here removes components added earlier, so it is meant to run once per manager, from
// OnCreate.
void AudioManager::BuildPools() {
  soundDict.clear();
  for (size_t i = 0; i < sounds.size(); ++i) {
    Sound& s = sounds[i];
    s.sources.clear();
    // At least one source per entry, so that a listed sound can be played at all. There is no
    // upper limit here; the 1..10 range exists only in the field's registration.
    int count = std::max(1, s.maxInstances);
    for (int n = 0; n < count; ++n) {
      auto* source = sceneObject().AddComponent<engine::AudioSource>();
      // Keeps the source silent until a method of the manager starts it.
      source->playOnAwake = false;
      source->clip = s.clip;
      source->setVolume(s.volume);
      source->setPitch(s.pitch);
      source->loop = s.loop;
      s.sources.emplace_back(source);
    }
    // The unnamed entry keeps the sources it was just given. StopAll and PauseAll walk `sounds`,
    // not soundDict, so they still reach them.
    if (s.name.empty()) {
      engine::Log::Warning(fmt::format("AudioManager: sound entry {} has no name and cannot be played by name.", i),
                           this);
      continue;
    }
    soundDict[s.name] = i;  // a later entry of the same name takes the key
  }
}

// The dictionary stores positions, not pointers, and the bounds check turns a position past the
// end of a shortened list into a missing key. The returned pointer holds only as long as `sounds`
// is not resized.
AudioManager::Sound* AudioManager::Find(const std::string& soundName) {
  auto it = soundDict.find(soundName);
  return it != soundDict.end() && it->second < sounds.size() ? &sounds[it->second] : nullptr;
}

// Casting const away is sound here because the other overload modifies nothing, and the result is
// const again for the caller.
const AudioManager::Sound* AudioManager::Find(const std::string& soundName) const {
  return const_cast<AudioManager*>(this)->Find(soundName);
}

// --- playing ---

void AudioManager::Play(const std::string& soundName) {
  // Tested before anything else: with the switch off a missing key is not logged, and a music key
  // is dropped, not held for later.
  if (!sfxEnabled) return;
  Sound* s = Find(soundName);
  if (!s) {
    engine::Log::Warning(fmt::format("Sound '{}' not found!", Clipped(soundName)), this);
    return;
  }
  // Comes after the lookup, so a music key absent from the list is never held by this path, and
  // before the interval check, so that a held request leaves lastPlayTime alone and cannot block
  // its own later start.
  if (!musicEnabled && IsMusic(soundName)) {
    Hold(soundName);
    return;
  }
  double now = engine::Time::timeAsDouble();
  // The interval counts per sound, not per source. With 0.05 and a last start at 10.00, a call at
  // 10.03 is dropped and one at 10.06 goes through, even if the pool has idle sources.
  if (now - s->lastPlayTime < minTimeBetweenSameSfx) return;
  // Guards the round-robin below, where a size of 0 would give an invalid clamp range and a
  // division by zero.
  if (s->sources.empty()) return;
  s->lastPlayTime = now;

  engine::AudioSource* chosen = nullptr;
  // The first idle source in pool order wins; PlaySoundMove relies on this order.
  for (const engine::Ref<engine::AudioSource>& source : s->sources)
    if (source && !source->isPlaying()) {
      chosen = source.get();
      break;
    }
  if (!chosen) {
    // No idle source: the one at the cursor is cut off and reused. With three busy sources and the
    // cursor at 2, source 2 is taken and the cursor becomes (2 + 1) % 3 = 0. The clamp covers a
    // cursor that lies outside the pool.
    int size = static_cast<int>(s->sources.size());
    int index = std::clamp(s->nextSourceIndex, 0, size - 1);
    chosen = s->sources[static_cast<size_t>(index)].get();
    s->nextSourceIndex = (index + 1) % size;
  }
  if (!chosen) return;  // a pooled source was destroyed from outside
  // Stopping first makes a reused source begin again. Volume and pitch are set at each start
  // because PlaySoundMove changes them on a pooled source; clip and loop keep what BuildPools gave
  // them, so later edits to those two do not reach the pool.
  chosen->Stop();
  chosen->setVolume(s->volume);
  chosen->setPitch(s->pitch);
  chosen->Play();
}

void AudioManager::Stop(const std::string& soundName) {
  // A held track that is stopped must also be forgotten, or switching the music on would start it
  // after all.
  if (IsMusic(soundName)) std::erase(heldMusic, soundName);
  Sound* s = Find(soundName);
  if (!s) return;
  for (const engine::Ref<engine::AudioSource>& source : s->sources)
    if (source) source->Stop();
}

void AudioManager::StopAll() {
  // Held music is dropped as well, so after StopAll, and therefore after switching the SFX off,
  // turning the music on does not bring back a track held before.
  heldMusic.clear();
  for (Sound& s : sounds)
    for (const engine::Ref<engine::AudioSource>& source : s.sources)
      if (source) source->Stop();
}

engine::AudioSource* AudioManager::GetAudioSource(const std::string& soundName) const {
  const Sound* s = Find(soundName);
  if (!s || s->sources.empty()) return nullptr;
  // Prefers the instance that can be heard, so that a caller who changes the source affects the
  // running sound.
  for (const engine::Ref<engine::AudioSource>& source : s->sources)
    if (source && source->isPlaying()) return source.get();
  // Can still be null, when the first source of the pool has been destroyed.
  return s->sources.front().get();
}

// True when at least one instance plays; a missing key gives false without a warning.
bool AudioManager::IsPlaying(const std::string& soundName) const {
  const Sound* s = Find(soundName);
  if (!s) return false;
  return std::any_of(s->sources.begin(), s->sources.end(),
                     [](const engine::Ref<engine::AudioSource>& source) { return source && source->isPlaying(); });
}

// --- switches ---

void AudioManager::SetSFXEnabled(bool enabled) {
  // There is no early return for an unchanged value: passing false again stops everything again.
  sfxEnabled = enabled;
  if (!enabled) StopAll();
}

void AudioManager::ToggleSFX() { SetSFXEnabled(!sfxEnabled); }

// The test is an exact match against two keys; any other sound, looping or not, ignores the music
// switch. A new music key has to be added here and to the list in SetMusicEnabled.
bool AudioManager::IsMusic(const std::string& soundName) { return soundName == kGarageBg || soundName == kRaceBg; }

// Keeps each key once, in order of first request: three requests for the same track while the
// music is off lead to one start later.
void AudioManager::Hold(const std::string& soundName) {
  if (std::find(heldMusic.begin(), heldMusic.end(), soundName) == heldMusic.end()) heldMusic.push_back(soundName);
}

void AudioManager::SetMusicEnabled(bool enabled) {
  if (enabled == musicEnabled) return;
  if (!enabled) {
    for (const std::string* key : {&kGarageBg, &kRaceBg}) {
      Sound* s = Find(*key);
      if (!s) continue;
      // Read before the loop below stops the sources; afterwards the answer would be false.
      bool wasOn = IsPlaying(*key);
      for (const engine::Ref<engine::AudioSource>& source : s->sources) {
        // A paused track is held too, so that UnpauseAll does not bring it back.
        auto paused = std::find_if(pausedSources.begin(), pausedSources.end(),
                                   [&](const auto& p) { return p.first == source.get(); });
        if (paused != pausedSources.end()) {
          wasOn = true;
          pausedSources.erase(paused);
        }
        if (source) source->Stop();
      }
      // A track that was playing or paused counts as wanted and returns when the switch goes on,
      // from its beginning, since Play restarts it.
      if (wasOn) Hold(*key);
    }
    musicEnabled = false;
    return;
  }
  // Has to be set before the replay, or Play would put each key straight back into heldMusic.
  musicEnabled = true;
  // The keys move to a local list, leaving the member empty before Play runs. Each one still
  // passes Play's own checks.
  std::vector<std::string> held = std::move(heldMusic);
  heldMusic.clear();
  for (const std::string& key : held) Play(key);
}

// --- speed-driven rolling sound, random screams, pause ---

void AudioManager::PlayRandomScreamMale() {
  // The pick has to stay within 1..3: 1 maps to index 0 and 3 to index 2, the last scream. Adding
  // a scream means changing this range and the size of kScreams together.
  int pick = engine::Random::Shared().Range(1, 4);
  Play(*kScreams[static_cast<size_t>(pick - 1)]);
}

void AudioManager::PlaySoundMove(float speed) {
  engine::AudioSource* source = move_sound.get();
  if (!source) return;  // no rolling sound in the list
  // Speeds outside 0..120 are clamped. At 60, v is 0.5, which gives volume 0.0625 and pitch 1.05;
  // from 120 up it is 0.125 and 1.3; at 0 it is 0 and 0.8. Standing still therefore mutes the
  // sound but does not stop it.
  float v = engine::math::Clamp01(speed / kMoveFullSpeed);
  source->setVolume(0.125f * v);
  source->setPitch(0.8f + 0.5f * v);
  // Asking only when silent keeps repeated calls from restarting the loop. OnCreate cached the
  // first source of the pool and Play takes the first idle one, so the start lands on this same
  // source.
  if (!source->isPlaying()) PlayMovenormal();
}

void AudioManager::PauseAll() {
  pausedSources.clear();
  for (Sound& s : sounds)
    for (const engine::Ref<engine::AudioSource>& source : s.sources)
      if (source && source->isPlaying()) {
        // Only sources playing at this moment are listed, so UnpauseAll does not start sounds that
        // were idle. The loop flag is copied, and UnpauseAll goes by the copy.
        pausedSources.emplace_back(source, source->loop);
        source->Pause();
      }
}

void AudioManager::UnpauseAll() {
  // Works on the sources directly, without Play and its checks; this is why SetMusicEnabled takes
  // music out of the list when it switches off. Sources destroyed during the pause are skipped.
  for (const auto& [source, looping] : pausedSources) {
    if (!source) continue;
    if (looping)
      source->Play();
    else
      source->UnPause();
  }
  // Emptied so that a second UnpauseAll does nothing.
  pausedSources.clear();
}

// --- wrappers ---

void AudioManager::PlayCoin() { Play(kCoin); }
void AudioManager::StopCoin() { Stop(kCoin); }
// The wrappers add nothing but the key, so a key absent from the authored list makes the Play form
// warn and the Stop form do nothing.
void AudioManager::PlayKick() { Play(kKick); }
void AudioManager::StopKick() { Stop(kKick); }
void AudioManager::PlayScreammale1() { Play(kScreamMale1); }
void AudioManager::StopScreammale1() { Stop(kScreamMale1); }
void AudioManager::PlayScreammale2() { Play(kScreamMale2); }
void AudioManager::StopScreammale2() { Stop(kScreamMale2); }
void AudioManager::PlayScreammale3() { Play(kScreamMale3); }
void AudioManager::StopScreammale3() { Stop(kScreamMale3); }
void AudioManager::PlayBoost() { Play(kBoost); }
void AudioManager::StopBoost() { Stop(kBoost); }
void AudioManager::PlayWin() { Play(kWin); }
void AudioManager::StopWin() { Stop(kWin); }
void AudioManager::PlayDrrift() { Play(kDrrift); }
void AudioManager::StopDrrift() { Stop(kDrrift); }
void AudioManager::PlaySkateboartstart() { Play(kSkateboartStart); }
void AudioManager::StopSkateboartstart() { Stop(kSkateboartStart); }
void AudioManager::PlaySkateboartland() { Play(kSkateboartLand); }
void AudioManager::StopSkateboartland() { Stop(kSkateboartLand); }
void AudioManager::PlayMovenormal() { Play(kMoveNormal); }
void AudioManager::StopMovenormal() { Stop(kMoveNormal); }
void AudioManager::PlayUpgrade() { Play(kUpgrade); }
void AudioManager::StopUpgrade() { Stop(kUpgrade); }
void AudioManager::PlayNear() { Play(kNear); }
void AudioManager::StopNear() { Stop(kNear); }
void AudioManager::PlayGaragebg() { Play(kGarageBg); }
void AudioManager::StopGaragebg() { Stop(kGarageBg); }
// With the music switch off this only places the key in heldMusic; StopRacebg takes it out again.
void AudioManager::PlayRacebg() { Play(kRaceBg); }
void AudioManager::StopRacebg() { Stop(kRaceBg); }
void AudioManager::PlayRankingup() { Play(kRankingUp); }
void AudioManager::StopRankingup() { Stop(kRankingUp); }
void AudioManager::PlayRankingconfim() { Play(kRankingConfim); }
void AudioManager::StopRankingconfim() { Stop(kRankingConfim); }
void AudioManager::PlayHit() { Play(kHit); }
void AudioManager::StopHit() { Stop(kHit); }
void AudioManager::PlayCrash() { Play(kCrash); }
void AudioManager::StopCrash() { Stop(kCrash); }

// --- registration ---

namespace {

using Wrapper = void (AudioManager::*)();
struct WrapperRow {
  const char* name;
  Wrapper fn;
};

// Bind registers the wrappers from this table alone, so a new wrapper needs a row here besides its
// declaration and body. The string is the name it is registered under.
const WrapperRow kWrappers[] = {
    {"PlayCoin", &AudioManager::PlayCoin},
    {"StopCoin", &AudioManager::StopCoin},
    {"PlayKick", &AudioManager::PlayKick},
    {"StopKick", &AudioManager::StopKick},
    {"PlayScreammale1", &AudioManager::PlayScreammale1},
    {"StopScreammale1", &AudioManager::StopScreammale1},
    {"PlayScreammale2", &AudioManager::PlayScreammale2},
    {"StopScreammale2", &AudioManager::StopScreammale2},
    {"PlayScreammale3", &AudioManager::PlayScreammale3},
    {"StopScreammale3", &AudioManager::StopScreammale3},
    {"PlayBoost", &AudioManager::PlayBoost},
    {"StopBoost", &AudioManager::StopBoost},
    {"PlayWin", &AudioManager::PlayWin},
    {"StopWin", &AudioManager::StopWin},
    {"PlayDrrift", &AudioManager::PlayDrrift},
    {"StopDrrift", &AudioManager::StopDrrift},
    {"PlaySkateboartstart", &AudioManager::PlaySkateboartstart},
    {"StopSkateboartstart", &AudioManager::StopSkateboartstart},
    {"PlaySkateboartland", &AudioManager::PlaySkateboartland},
    {"StopSkateboartland", &AudioManager::StopSkateboartland},
    {"PlayMovenormal", &AudioManager::PlayMovenormal},
    {"StopMovenormal", &AudioManager::StopMovenormal},
    {"PlayUpgrade", &AudioManager::PlayUpgrade},
    {"StopUpgrade", &AudioManager::StopUpgrade},
    {"PlayNear", &AudioManager::PlayNear},
    {"StopNear", &AudioManager::StopNear},
    {"PlayGaragebg", &AudioManager::PlayGaragebg},
    {"StopGaragebg", &AudioManager::StopGaragebg},
    {"PlayRacebg", &AudioManager::PlayRacebg},
    {"StopRacebg", &AudioManager::StopRacebg},
    {"PlayRankingup", &AudioManager::PlayRankingup},
    {"StopRankingup", &AudioManager::StopRankingup},
    {"PlayRankingconfim", &AudioManager::PlayRankingconfim},
    {"StopRankingconfim", &AudioManager::StopRankingconfim},
    {"PlayHit", &AudioManager::PlayHit},
    {"StopHit", &AudioManager::StopHit},
    {"PlayCrash", &AudioManager::PlayCrash},
    {"StopCrash", &AudioManager::StopCrash},
};

}  // namespace

void AudioManager::Sound::Bind(engine::TypeBuilder<Sound>& t) {
  t.Field("name", &Sound::name);
  t.Field("clip", &Sound::clip);
  t.Field("volume", &Sound::volume).Range(0.0f, 1.0f);
  t.Field("pitch", &Sound::pitch).Range(0.1f, 3.0f);
  t.Field("loop", &Sound::loop);
  t.Field("maxInstances", &Sound::maxInstances).Range(1.0f, 10.0f);
  // The pool and the two counters belong to one run: BuildPools fills the sources anew, and a
  // stored start time would mean nothing against another run's clock.
  t.Field("sources", &Sound::sources).NotSerialized();
  t.Field("lastPlayTime", &Sound::lastPlayTime).NotSerialized();
  t.Field("nextSourceIndex", &Sound::nextSourceIndex).NotSerialized();
}

// soundDict, pausedSources and heldMusic are left unregistered; they are built up while the game
// runs.
void AudioManager::Bind(engine::TypeBuilder<AudioManager>& t) {
  t.Field("sounds", &AudioManager::sounds);
  t.Field("sfxEnabled", &AudioManager::sfxEnabled);
  t.Field("minTimeBetweenSameSfx", &AudioManager::minTimeBetweenSameSfx);
  t.Field("move_sound", &AudioManager::move_sound).Private();
  t.Field("musicEnabled", &AudioManager::musicEnabled).Private();
  t.Method("Play", &AudioManager::Play, {"soundName"});
  t.Method("Stop", &AudioManager::Stop, {"soundName"});
  t.Method("StopAll", &AudioManager::StopAll);
  t.Method("StopAllSounds", &AudioManager::StopAllSounds);
  t.Method("GetAudioSource", &AudioManager::GetAudioSource, {"soundName"});
  t.Method("IsPlaying", &AudioManager::IsPlaying, {"soundName"});
  t.Method("SetSFXEnabled", &AudioManager::SetSFXEnabled, {"enabled"});
  t.Method("IsSFXEnabled", &AudioManager::IsSFXEnabled);
  t.Method("ToggleSFX", &AudioManager::ToggleSFX);
  t.Method("SetMusicEnabled", &AudioManager::SetMusicEnabled, {"enabled"});
  t.Method("IsMusicEnabled", &AudioManager::IsMusicEnabled);
  t.Method("PlayRandomScreamMale", &AudioManager::PlayRandomScreamMale);
  t.Method("PlaySoundMove", &AudioManager::PlaySoundMove, {"speed"});
  t.Method("PauseAll", &AudioManager::PauseAll);
  t.Method("UnpauseAll", &AudioManager::UnpauseAll);
  for (const WrapperRow& w : kWrappers) t.Method(w.name, w.fn);
}

SKATE_REGISTER_TYPE_NAMED(AudioManager::Sound, "AudioManager::Sound")
SKATE_REGISTER_TYPE(AudioManager)

}  // namespace skate
