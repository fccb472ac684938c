/*
 * Fades two graphics in and out together from one routine. Both show overloads end in the same
 * restart: StopFade drops the running routine and a new one takes its place in fadeCoroutine. That
 * handle is the only record of a toast in progress, so it is cleared both when the routine ends
 * and when it is stopped.
 */
#include "game/presentation/widgets/message_controller.h"

#include "engine/core/math.h"
#include "engine/reflect/type_builder.h"
#include "engine/time/time.h"

namespace skate {
namespace {

// Changes the alpha alone and keeps the graphic's colour; a missing graphic is skipped.
void SetAlpha(engine::Graphic* g, float alpha) {
  if (!g) return;
  engine::Color c = g->color();
  c.a = alpha;
  g->setColor(c);
}

}  // namespace

void MessageController::OnStart() { SetOpacity(0); }

void MessageController::OnDisable() {
  StopFade();
  SetOpacity(0);
}

void MessageController::StopFade() {
  StopRoutine(fadeCoroutine);
  fadeCoroutine = {};
}

void MessageController::show() {
  // Two fades alive at once would both write the opacity, so the old one has to stop first.
  StopFade();
  fadeCoroutine = StartRoutine(FadeAnimation());
}

void MessageController::show(const std::string& message) {
  if (txt) txt->setText(message);
  show();
}

void MessageController::SetOpacity(float t) {
  SetAlpha(background.get(), backgroundMaxAlpha * t);
  SetAlpha(txt.get(), textMaxAlpha * t);
}

engine::Routine MessageController::FadeAnimation() {
  // The opacity is not touched during the delay, so a toast restarted halfway through a fade holds
  // its current opacity until the delay is over.
  if (delayBeforeFadeIn > 0) co_await engine::Seconds(delayBeforeFadeIn);
  for (float elapsed = 0; elapsed < fadeInDuration;) {
    elapsed += engine::Time::deltaTime();
    SetOpacity(engine::math::Clamp01(elapsed / fadeInDuration));
    co_await engine::NextFrame();
  }
  // Lands on full opacity even when a fadeInDuration of 0 skipped the loop above, which also
  // avoids dividing by zero.
  SetOpacity(1);
  co_await engine::Seconds(displayDuration);
  for (float elapsed = 0; elapsed < fadeOutDuration;) {
    elapsed += engine::Time::deltaTime();
    // With a fadeOutDuration of 1, 0.25 s into the fade gives 0.75; a maximum alpha of 0.8 then
    // shows as 0.6.
    SetOpacity(1 - engine::math::Clamp01(elapsed / fadeOutDuration));
    co_await engine::NextFrame();
  }
  SetOpacity(0);
  fadeCoroutine = {};
}

void MessageController::Bind(engine::TypeBuilder<MessageController>& t) {
  t.Field("background", &MessageController::background);
  t.Field("txt", &MessageController::txt);
  t.Field("delayBeforeFadeIn", &MessageController::delayBeforeFadeIn);
  t.Field("fadeInDuration", &MessageController::fadeInDuration);
  t.Field("displayDuration", &MessageController::displayDuration);
  t.Field("fadeOutDuration", &MessageController::fadeOutDuration);
  t.Field("backgroundMaxAlpha", &MessageController::backgroundMaxAlpha).Range(0.0f, 1.0f);
  t.Field("textMaxAlpha", &MessageController::textMaxAlpha).Range(0.0f, 1.0f);
  t.Method("show", engine::Overload<>(&MessageController::show));
  t.Method("show", engine::Overload<const std::string&>(&MessageController::show), {"message"});
}

SKATE_REGISTER_TYPE(MessageController)

}  // namespace skate
