#include "game/presentation/audio_manager.h"

#include "engine/reflect/type_builder.h"

namespace skate {

engine::Ref<AudioManager> AudioManager::instance_;

void AudioManager::OnCreate() { instance_ = this; }

void AudioManager::SetSFXEnabled(bool enabled) { sfxEnabled = enabled; }

void AudioManager::Bind(engine::TypeBuilder<AudioManager>& t) {
  t.Field("sfxEnabled", &AudioManager::sfxEnabled);
  t.Method("SetSFXEnabled", &AudioManager::SetSFXEnabled, {"enabled"});
}

SKATE_REGISTER_TYPE(AudioManager)

}  // namespace skate
