/*
 * Describes a sound by its length and rate, works out its sample count from them, and exposes it
 * to reflection.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <memory>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace engine {

// Counts one channel: 0.5 s at 44100 gives 22050, whatever channels says. A negative length counts
// as 0.
int AudioClip::samples() const { return static_cast<int>(std::lround(std::max(0.0f, length) * frequency)); }

AudioClip& AudioClip::Create(World& world, std::string name, float lengthSeconds) {
  auto clip = std::make_unique<AudioClip>();
  clip->setName(std::move(name));
  clip->length = lengthSeconds;
  return static_cast<AudioClip&>(*world.assets().Keep(std::move(clip)));
}

void AudioClip::Bind(TypeBuilder<AudioClip>& t) {
  t.Field("length", &AudioClip::length);
  t.Field("frequency", &AudioClip::frequency);
  t.Field("channels", &AudioClip::channels);
  t.Property("samples", &AudioClip::samples);
}

SKATE_REGISTER_TYPE(AudioClip)

}  // namespace engine
