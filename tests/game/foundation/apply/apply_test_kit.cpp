/*
 * Registers the fields of the test components with the reflection layer, so that entries can find
 * them by name and read or write them. Plain members go through the builder's Field call, while
 * ApplyKitPicky gets hand-built records whose setters may drop the value or throw. A dropped write
 * returns normally, so a caller learns of it only by reading the field back.
 */
#include "tests/game/foundation/apply/apply_test_kit.h"

#include "engine/reflect/type_builder.h"

namespace FieldApplyKit {
namespace {

// An int field whose write goes through `accept`.
template <class T, class Accept>
void PickyField(engine::TypeBuilder<T>& t, const char* name, int T::*member, Accept accept) {
  engine::FieldInfo f;
  f.name = name;
  f.type = engine::TypeOf<int>();
  f.get = [member](const engine::Reflected* r) { return engine::Value(static_cast<const T*>(r)->*member); };
  // The condition is asked again at every write, so the same call can be dropped now and succeed
  // once the component's state has changed.
  f.set = [member, accept](engine::Reflected* r, const engine::Value& v) {
    auto* self = static_cast<T*>(r);
    if (accept(*self)) self->*member = v.asInt();
  };
  t.info().addField(std::move(f));
}

}  // namespace

void ApplyKitBase::Bind(engine::TypeBuilder<ApplyKitBase>& t) {
  t.Field("shared", &ApplyKitBase::shared).Protected();
  // Unlike shared, this one is reported as not found when addressed through ApplyKitTarget,
  // because it is private to the base.
  t.Field("hidden", &ApplyKitBase::hidden).Private();
}

void ApplyKitBuddy::Bind(engine::TypeBuilder<ApplyKitBuddy>& t) { t.Field("level", &ApplyKitBuddy::level); }

void ApplyKitTarget::Bind(engine::TypeBuilder<ApplyKitTarget>& t) {
  t.Field("text", &ApplyKitTarget::text);
  t.Field("count", &ApplyKitTarget::count);
  t.Field("speed", &ApplyKitTarget::speed);
  t.Field("flag", &ApplyKitTarget::flag);
  t.Field("mode", &ApplyKitTarget::mode);
  t.Field("offset", &ApplyKitTarget::offset);
  t.Field("position", &ApplyKitTarget::position);
  t.Field("tint", &ApplyKitTarget::tint);
  t.Field("distance", &ApplyKitTarget::distance);
  t.Field("big", &ApplyKitTarget::big);
  t.Field("turn", &ApplyKitTarget::turn);
  t.Field("target", &ApplyKitTarget::target);
  t.Field("anchor", &ApplyKitTarget::anchor);
  t.Field("buddy", &ApplyKitTarget::buddy);
  t.Field("prefab", &ApplyKitTarget::prefab);
  t.Field("secret", &ApplyKitTarget::secret).Private();
}

void ApplyKitPicky::Bind(engine::TypeBuilder<ApplyKitPicky>& t) {
  PickyField(t, "whenDisabled", &ApplyKitPicky::whenDisabled, [](ApplyKitPicky& p) { return !p.enabled(); });
  // Toggling the component alone leaves the object active, so objectToggles stays 0 and the write
  // is still dropped.
  PickyField(t, "afterToggle", &ApplyKitPicky::afterToggle, [](ApplyKitPicky& p) { return p.objectToggles > 0; });
  PickyField(t, "never", &ApplyKitPicky::never, [](ApplyKitPicky&) { return false; });
  engine::FieldInfo throwing;
  throwing.name = "throwing";
  throwing.type = engine::TypeOf<int>();
  throwing.get = [](const engine::Reflected*) { return engine::Value(0); };
  // Throws before storing anything; the getter's constant 0 is what a reader sees afterwards.
  throwing.set = [](engine::Reflected*, const engine::Value&) { throw engine::ReflectError("locked"); };
  t.info().addField(std::move(throwing));
}

}  // namespace FieldApplyKit

SKATE_DEFINE_ENUM(ApplyKitMode, Slow, Fast, Turbo)
SKATE_REGISTER_TYPE(FieldApplyKit::ApplyKitBase)
SKATE_REGISTER_TYPE(FieldApplyKit::ApplyKitBuddy)
SKATE_REGISTER_TYPE(FieldApplyKit::ApplyKitTarget)
SKATE_REGISTER_TYPE(FieldApplyKit::ApplyKitPicky)
