#pragma once
// A sound asset, known here by its name and length; the samples belong to a playback back end.

#include <string>

#include "engine/core/assets.h"

namespace engine {

class World;

class AudioClip : public DataAsset {
  SKATE_TYPE(AudioClip, DataAsset)

 public:
  float length = 0.0f;   // seconds at pitch 1
  int frequency = 44100; // samples per second
  int channels = 1;

  int samples() const;

  // A clip made in code, kept by the world's asset store.
  static AudioClip& Create(World& world, std::string name, float lengthSeconds);

  static void Bind(TypeBuilder<AudioClip>& t);
};

}  // namespace engine
