#pragma once
// The game's named-sound player. So far it carries its live instance and the sound-effect switch,
// which the race data center sets from the saved sound setting; the sound list and playback belong
// to the audio manager's own work.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace skate {

class AudioManager : public engine::Behaviour {
  SKATE_TYPE(AudioManager, engine::Behaviour)

 public:
  // The live manager, set when its object is created; none before.
  static AudioManager* Instance() { return instance_.get(); }

  bool sfxEnabled = true;  // the sound-effect switch

  void SetSFXEnabled(bool enabled);

  static void Bind(engine::TypeBuilder<AudioManager>& t);

 protected:
  void OnCreate() override;

 private:
  static engine::Ref<AudioManager> instance_;
};

}  // namespace skate
