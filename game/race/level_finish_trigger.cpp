/*
 * Ends the race for an object that reaches the finish. An object with SimpleAIAvoid has that
 * switched off, while one without it raises onLevelFinish if it has an active Finish. In both
 * cases that Finish is then started, so listeners of the event run before StartFinish.
 */
#include "game/race/level_finish_trigger.h"

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "game/behaviours/simple_ai_avoid.h"
#include "game/race/finish.h"
#include "game/race/shown_name.h"

namespace skate {

namespace {

// The first Finish on `o` or below it that is switched on, on an active object.
Finish* FirstActiveFinish(const engine::SceneObject& o) {
  // Nothing below an inactive object is active in the hierarchy, so the search can be skipped.
  if (!o.activeInHierarchy()) return nullptr;
  for (Finish* f : o.GetComponentsInChildren<Finish>())
    if (f->isActiveAndEnabled()) return f;
  return nullptr;
}

}  // namespace

void LevelFinishTrigger::FinishTrigger(engine::SceneObject* o) {
  if (!o) return;
  const std::string prefix = "[" + ShownName(name()) + "] ";
  Finish* finish = FirstActiveFinish(*o);
  const engine::Ref<Finish> finishRef(finish);  // a listener of onLevelFinish may destroy the racer
  // This component marks a computer racer, whose arrival does not raise onLevelFinish.
  if (auto* ai = o->GetComponent<SimpleAIAvoid>()) {
    ai->setEnabled(false);
    engine::Log::Info(prefix + "SimpleAIAvoid của " + ShownName(o->name()) + " đã bị tắt.", this);
  } else if (finish) {
    onLevelFinish.Raise();
  }
  if (Finish* f = finishRef.get()) {
    f->StartFinish();
    // Checked once more because StartFinish may itself lead to the Finish being destroyed.
    if (const Finish* after = finishRef.get())
      engine::Log::Info(prefix + "Gọi StartFinish() trên " + ShownName(after->name()), this);
  }
  engine::Log::Info(prefix + "Gọi sự kiện onLevelFinish!", this);
}

void LevelFinishTrigger::Bind(engine::TypeBuilder<LevelFinishTrigger>& t) {
  t.Event("onLevelFinish", &LevelFinishTrigger::onLevelFinish);
  t.Method("FinishTrigger", &LevelFinishTrigger::FinishTrigger, {"o"});
}

SKATE_REGISTER_TYPE(LevelFinishTrigger)

}  // namespace skate
