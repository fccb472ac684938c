#pragma once
// A toast: a background and a text fade in, stay, and fade out, on game time. A new show restarts
// the sequence; disabling the toast hides it at once. Either part may be missing.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/reflect/type_macros.h"
#include "engine/routine/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace skate {

class MessageController : public engine::Behaviour {
  SKATE_TYPE(MessageController, engine::Behaviour)

 public:
  engine::Ref<engine::Image> background;
  engine::Ref<engine::Text> txt;
  float delayBeforeFadeIn = 0;     // seconds
  float fadeInDuration = 0.3f;     // seconds
  float displayDuration = 2;       // seconds at full opacity
  float fadeOutDuration = 1;       // seconds
  float backgroundMaxAlpha = 1;    // 0..1, the background's opacity when fully shown
  float textMaxAlpha = 1;          // 0..1, the text's opacity when fully shown

  void show();
  // Puts the message in the label at once, then shows.
  void show(const std::string& message);
  bool isShowing() const { return static_cast<bool>(fadeCoroutine); }

  static void Bind(engine::TypeBuilder<MessageController>& t);

 protected:
  void OnStart() override;
  void OnDisable() override;

 private:
  engine::Routine FadeAnimation();
  // Sets both opacities to their maxima times `t`.
  void SetOpacity(float t);
  void StopFade();

  engine::RoutineHandle fadeCoroutine;
};

}  // namespace skate
