/*
 * Keeps the enabled listeners and the master volume in an extension of the world, so each world
 * has its own. Listeners add and remove themselves as they are enabled and disabled; the static
 * calls look up the current world, and without one report no listener and full volume.
 */
#include "engine/audio/audio_listener.h"

#include <vector>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace engine {
namespace {

struct ListenerState : WorldExtension {
  std::vector<Ref<AudioListener>> enabled;
  float volume = 1.0f;
};

ListenerState* State() {
  World* w = World::CurrentOrNull();
  return w ? &w->extension<ListenerState>() : nullptr;
}

}  // namespace

AudioListener* AudioListener::active() {
  if (ListenerState* s = State())
    for (const Ref<AudioListener>& l : s->enabled)
      if (l) return l.get();
  return nullptr;
}

float AudioListener::volume() {
  ListenerState* s = State();
  return s ? s->volume : 1.0f;
}

void AudioListener::setVolume(float v) {
  if (ListenerState* s = State()) s->volume = math::Clamp01(v);
}

void AudioListener::OnEnable() { world().extension<ListenerState>().enabled.push_back(Ref<AudioListener>(this)); }

void AudioListener::OnDisable() {
  // Also drops references whose listener is already gone.
  std::erase_if(world().extension<ListenerState>().enabled,
                [this](const Ref<AudioListener>& l) { return l.get() == this || !l; });
}

SKATE_REGISTER_TYPE(AudioListener)

}  // namespace engine
