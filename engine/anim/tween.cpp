/*
 * Turns the calls on tween and sequence handles into changes on the cores that the current world's
 * manager holds. A handle carries only an id, which is looked up again on each call, so a stale
 * handle finds nothing and the call falls through. The factories build a core, hand it to the
 * manager and return a handle with the new id. Adding a tween to a sequence moves its core out of
 * the manager into the sequence, which must happen before either of them starts.
 */
#include "engine/anim/tween.h"

#include "engine/anim/tween_manager.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

namespace {
// Gives nullptr when no world is current, so calls on old handles stay harmless after the world is
// gone. The factories use MakeManager instead, because they need a world to put the tween in.
TweenManager* Manager() {
  World* w = World::CurrentOrNull();
  return w ? &TweenManager::Of(*w) : nullptr;
}
TweenManager& MakeManager() { return TweenManager::Of(World::Current()); }
}  // namespace

TweenCore* Tween::core() const {
  // Id 0 belongs to a default-made handle and is answered without asking for a world.
  TweenManager* m = id_ ? Manager() : nullptr;
  return m ? m->Find(id_) : nullptr;
}

// Also true while the delay is still running, since only the paused flag is tested.
bool Tween::IsPlaying() const {
  TweenCore* c = core();
  return c && !c->paused;
}

double Tween::Duration(bool includeLoops) const {
  TweenCore* c = core();
  if (!c) return 0;
  return includeLoops ? c->TotalDuration() : c->duration;
}

Tween& Tween::SetDelay(float seconds) {
  // The delay is fixed once the tween has started, because the time within the loops is counted
  // from its end. Negative delays become 0.
  if (TweenCore* c = core(); c && !c->started()) c->delay = seconds < 0 ? 0 : seconds;
  return *this;
}
Tween& Tween::SetEase(Ease ease) {
  if (TweenCore* c = core()) c->ease = ease;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenCore* c = core()) {
    // Any negative count means endless and is stored as -1; 0 is raised to 1, so a tween plays at
    // least once.
    c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    c->loopType = type;
  }
  return *this;
}
Tween& Tween::SetUnscaledTime(bool on) {
  if (TweenCore* c = core()) c->unscaledTime = on;
  return *this;
}
Tween& Tween::SetTarget(Object* target) {
  if (TweenCore* c = core()) c->target = target;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  // There is one slot for each kind of callback: setting it again replaces the earlier function.
  if (TweenCore* c = core()) c->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (TweenCore* c = core()) c->onStepComplete = std::move(fn);
  return *this;
}
void Tween::Pause() {
  // A nested tween gets its time from its sequence, so its own paused flag is left alone.
  if (TweenCore* c = core(); c && !c->nested) c->paused = true;
}
void Tween::Play() {
  if (TweenCore* c = core(); c && !c->nested) c->paused = false;
}
void Tween::Kill(bool complete) {
  if (TweenManager* m = Manager()) m->Kill(id_, complete);
}

// --- sequences ------------------------------------------------------------------------------

SequenceCore* Sequence::sequence() const { return dynamic_cast<SequenceCore*>(core()); }

bool Sequence::Place(double at, const Tween& tween) {
  SequenceCore* s = sequence();
  TweenManager* m = Manager();
  if (!s || !m) return false;
  // The items are put in time order when the sequence is first shown, so later additions are
  // refused.
  if (s->locked) {
    Log::Warning("A sequence that has started takes no more tweens");
    return false;
  }
  if (tween.id() == id_) return false;
  TweenCore* t = m->Find(tween.id());
  // A tween can sit in one sequence only, and one that has started has already read its start
  // value.
  if (!t || t->nested || t->started()) {
    Log::Warning("Only a tween that has not started and is in no sequence can be added to a sequence");
    return false;
  }
  // Ownership passes from the manager to the sequence here, so from now on only the sequence
  // advances the tween.
  s->Add(at, m->TakeForSequence(tween.id()));
  return true;
}

Sequence& Sequence::Append(const Tween& tween) {
  // The current duration is the end of the sequence. With 0.5 s held, a tween of 0.2 s with a
  // delay of 0.1 s goes in at 0.5 and the sequence grows to 0.8 s.
  if (SequenceCore* s = sequence()) Place(s->duration, tween);
  return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
  // The last start also follows intervals and callbacks: after AppendInterval(1) on a sequence of
  // 0.5 s, Join places the tween at 0.5, alongside the pause.
  if (SequenceCore* s = sequence()) Place(s->lastStart, tween);
  return *this;
}
Sequence& Sequence::Insert(float at, const Tween& tween) {
  Place(at, tween);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  // Unlike adding a tween, adding an interval or a callback to a locked sequence is dropped
  // without a warning.
  if (SequenceCore* s = sequence(); s && !s->locked) s->AddInterval(seconds);
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (SequenceCore* s = sequence(); s && !s->locked) s->AddCallback(s->duration, std::move(fn));
  return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (SequenceCore* s = sequence(); s && !s->locked) s->AddCallback(at, std::move(fn));
  return *this;
}

// --- factories ------------------------------------------------------------------------------

namespace tweens {

template <class T>
Tween ToValue(std::function<T()> get, std::function<void(const T&)> set, const T& end, float duration) {
  // The getter is stored and not called here, so the tween can begin from whatever value the
  // property has by then.
  auto t = std::make_unique<ValueTween<T>>();
  t->get = std::move(get);
  t->set = std::move(set);
  t->end = end;
  t->duration = duration < 0 ? 0 : duration;
  return Tween(MakeManager().Add(std::move(t)));
}

// The template's body is visible in this source file only, so each supported type needs its line
// here, and a matching ValueTween instantiation in tween_core.cpp.
template Tween ToValue<float>(std::function<float()>, std::function<void(const float&)>, const float&, float);
template Tween ToValue<Vec2>(std::function<Vec2()>, std::function<void(const Vec2&)>, const Vec2&, float);
template Tween ToValue<Vec3>(std::function<Vec3()>, std::function<void(const Vec3&)>, const Vec3&, float);
template Tween ToValue<Vec4>(std::function<Vec4()>, std::function<void(const Vec4&)>, const Vec4&, float);
template Tween ToValue<Color>(std::function<Color()>, std::function<void(const Color&)>, const Color&, float);
template Tween ToValue<Quat>(std::function<Quat()>, std::function<void(const Quat&)>, const Quat&, float);

Sequence NewSequence() {
  auto s = std::make_unique<SequenceCore>();
  s->ease = Ease::Linear;  // a sequence's own time runs straight; its tweens carry the curves
  return Sequence(MakeManager().Add(std::move(s)));
}

namespace {
// A transform tween: reads and writes through a weak reference, so a destroyed transform is never
// touched (and the manager drops the tween, whose target it is).
template <class T, class Get, class Set>
Tween OnTransform(Transform& t, const T& end, float duration, Get get, Set set) {
  // Both lambdas copy the weak reference; neither keeps the plain reference to the transform.
  Ref<Transform> ref(&t);
  Tween tween = To<T>([ref, get] { return ref ? get(*ref) : T{}; },
                      [ref, set](const T& v) {
                        if (ref) set(*ref, v);
                      },
                      end, duration);
  // The target is also what lets Kill(&transform) find this tween.
  tween.SetTarget(&t);
  return tween;
}
}  // namespace

Tween Move(Transform& t, const Vec3& to, float duration) {
  return OnTransform<Vec3>(t, to, duration, [](Transform& x) { return x.position(); },
                           [](Transform& x, const Vec3& v) { x.setPosition(v); });
}
Tween LocalMove(Transform& t, const Vec3& to, float duration) {
  return OnTransform<Vec3>(t, to, duration, [](Transform& x) { return x.localPosition(); },
                           [](Transform& x, const Vec3& v) { x.setLocalPosition(v); });
}
Tween Rotate(Transform& t, const Vec3& eulerDegrees, float duration) {
  // Only the final orientation is kept, not the number of turns: from 0, a goal of 270 degrees
  // turns 90 degrees the other way, and 360 shows no turn.
  return OnTransform<Quat>(t, math::Euler(eulerDegrees), duration, [](Transform& x) { return x.rotation(); },
                           [](Transform& x, const Quat& q) { x.setRotation(q); });
}
Tween LocalRotate(Transform& t, const Vec3& eulerDegrees, float duration) {
  return OnTransform<Quat>(t, math::Euler(eulerDegrees), duration, [](Transform& x) { return x.localRotation(); },
                           [](Transform& x, const Quat& q) { x.setLocalRotation(q); });
}
Tween Scale(Transform& t, const Vec3& to, float duration) {
  return OnTransform<Vec3>(t, to, duration, [](Transform& x) { return x.localScale(); },
                           [](Transform& x, const Vec3& v) { x.setLocalScale(v); });
}
Tween Scale(Transform& t, float to, float duration) { return Scale(t, Vec3(to), duration); }

// With no current world, this and the two functions below report 0.
int Kill(const Object* target, bool complete) {
  TweenManager* m = Manager();
  return m ? m->KillTweensOf(target, complete) : 0;
}
int KillAll(bool complete) {
  TweenManager* m = Manager();
  return m ? m->KillAll(complete) : 0;
}
int ActiveCount() {
  TweenManager* m = Manager();
  return m ? m->activeCount() : 0;
}

}  // namespace tweens
}  // namespace engine
