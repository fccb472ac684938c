/*
 * Physics reports enter through the On... overrides, pass the switches and a layer mask, and leave
 * as a fixed series of callbacks. The three collision kinds share ReportCollision and differ only
 * in the table of callbacks they hand it; trigger entries have their own path, because they take
 * their point from mainCollider. The Add and Remove methods edit the same masks that CanTrigger
 * and CanCollide read, so a change counts from the next report on.
 */
#include "game/behaviours/zivo_trigger_zone.h"

#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"

namespace {

// Bit of a layer number taken modulo 32 (negative numbers wrap too, as a shift count would).
uint32_t LayerBit(int layer) {
  int bit = layer % engine::Layers::kCount;
  // In C++ a remainder takes the sign of the dividend: -1 stays -1 and becomes bit 31 here, while
  // 33 has already become bit 1. A negative shift count would be undefined.
  if (bit < 0) bit += engine::Layers::kCount;
  return 1u << bit;
}

bool InMask(engine::LayerMask mask, int layer) { return (mask.bits & LayerBit(layer)) != 0; }

void AddLayer(engine::LayerMask& mask, int layer) { mask.bits |= LayerBit(layer); }
void RemoveLayer(engine::LayerMask& mask, int layer) { mask.bits &= ~LayerBit(layer); }

// Change is AddLayer or RemoveLayer, passed in by the by-name methods.
template <class Change>
void ChangeByName(engine::LayerMask& mask, const std::string& name, Change change) {
  int layer = engine::Layers::NameToLayer(name);
  // Must come before the change: LayerBit would wrap -1 to 31, and an unknown name would then
  // alter layer 31.
  if (layer == -1) return;
  change(mask, layer);
}

}  // namespace

// A collider assigned beforehand wins over the object's own. With neither, trigger entries go
// unreported, but collisions still come through, since ReportCollision does not use mainCollider.
void ZIVOTriggerZone::OnCreate() {
  if (!mainCollider) mainCollider = GetComponent<engine::Collider>();
  if (mainCollider) mainCollider->setIsTrigger(useAsTrigger);
}

void ZIVOTriggerZone::AddTriggerLayer(int layer) { AddLayer(triggerLayers, layer); }
void ZIVOTriggerZone::AddTriggerLayer(const std::string& name) { ChangeByName(triggerLayers, name, AddLayer); }
void ZIVOTriggerZone::RemoveTriggerLayer(int layer) { RemoveLayer(triggerLayers, layer); }
void ZIVOTriggerZone::RemoveTriggerLayer(const std::string& name) { ChangeByName(triggerLayers, name, RemoveLayer); }
void ZIVOTriggerZone::AddCollisionLayer(int layer) { AddLayer(collisionLayers, layer); }
void ZIVOTriggerZone::AddCollisionLayer(const std::string& name) { ChangeByName(collisionLayers, name, AddLayer); }
void ZIVOTriggerZone::RemoveCollisionLayer(int layer) { RemoveLayer(collisionLayers, layer); }
void ZIVOTriggerZone::RemoveCollisionLayer(const std::string& name) {
  ChangeByName(collisionLayers, name, RemoveLayer);
}

// Judges the layer alone, not the switches, so it can answer true while the zone is off. A null
// object gives false.
bool ZIVOTriggerZone::CanTrigger(engine::SceneObject* obj) const { return obj && InMask(triggerLayers, obj->layer()); }
bool ZIVOTriggerZone::CanCollide(engine::SceneObject* obj) const {
  return obj && InMask(collisionLayers, obj->layer());
}

// The cheap switches are tested first, then the layer of the object that holds the entering
// collider, then the presence of a zone collider. Failing any of them drops the entry silently; it
// is not kept for when the zone is switched on again.
void ZIVOTriggerZone::OnTriggerEnter(engine::Collider& other) {
  if (!isActive || !enableTrigger) return;
  engine::SceneObject& otherObject = other.sceneObject();
  if (!CanTrigger(&otherObject)) return;
  if (!mainCollider) return;
  // Measured towards the other transform's position, not towards the surface of its collider.
  engine::Vec3 position = mainCollider->ClosestPoint(other.transform().position());
  // Listeners may switch the zone off or destroy it; the entry is still reported whole.
  engine::SceneObject* self = &sceneObject();
  // The order is fixed: position, zone, other object. A listener that combines them has the full
  // set only at OnEnterOther.
  OnEnterPosition.Raise(position);
  OnEnterSelf.Raise(self);
  OnEnterOther.Raise(&otherObject);
}

void ZIVOTriggerZone::OnCollisionEnter(const engine::Collision& collision) {
  // The table holds pointers to members, not to one zone's callbacks, so a single static copy
  // serves all zones. The entries must follow the field order of CollisionCallbacks; position and
  // the two object callbacks are filled by place, not by name.
  static const CollisionCallbacks kEnter{&ZIVOTriggerZone::OnCollisionEnterPosition,
                                         &ZIVOTriggerZone::OnCollisionEnterSelf,
                                         &ZIVOTriggerZone::OnCollisionEnterOther,
                                         &ZIVOTriggerZone::OnCollisionEnterRaw};
  ReportCollision(collision, kEnter);
}

// Goes through the same checks as an entry, so switching the zone on during a contact lets stay
// reports through without an entry having been raised.
void ZIVOTriggerZone::OnCollisionStay(const engine::Collision& collision) {
  static const CollisionCallbacks kStay{&ZIVOTriggerZone::OnCollisionStayPosition,
                                        &ZIVOTriggerZone::OnCollisionStaySelf,
                                        &ZIVOTriggerZone::OnCollisionStayOther, &ZIVOTriggerZone::OnCollisionStayRaw};
  ReportCollision(collision, kStay);
}

// Also gated: if the zone is switched off during a contact, its exit is not raised, so listeners
// cannot count on entries and exits pairing up.
void ZIVOTriggerZone::OnCollisionExit(const engine::Collision& collision) {
  static const CollisionCallbacks kExit{&ZIVOTriggerZone::OnCollisionExitPosition,
                                        &ZIVOTriggerZone::OnCollisionExitSelf,
                                        &ZIVOTriggerZone::OnCollisionExitOther, &ZIVOTriggerZone::OnCollisionExitRaw};
  ReportCollision(collision, kExit);
}

// Shared by entry, stay and exit. The switches are read once at the top, so a listener that turns
// the zone off affects later reports, not the rest of this series.
void ZIVOTriggerZone::ReportCollision(const engine::Collision& collision, const CollisionCallbacks& callbacks) {
  if (!isActive || !enableCollision) return;
  engine::SceneObject* other = collision.object();
  if (!CanCollide(other)) return;  // also a party that no longer exists
  // A report may carry no contacts, and reading the first one would then be out of bounds. Using
  // other is fine here because CanCollide has already refused null.
  engine::Vec3 position = collision.contacts.empty() ? other->transform().position() : collision.contacts[0].point;
  engine::SceneObject* self = &sceneObject();
  (this->*callbacks.position).Raise(position);
  (this->*callbacks.self).Raise(self);
  (this->*callbacks.other).Raise(other);
  (this->*callbacks.raw).Raise(collision);
}

void ZIVOTriggerZone::Bind(engine::TypeBuilder<ZIVOTriggerZone>& t) {
  using engine::Overload;
  t.Field("triggerLayers", &Self::triggerLayers).Header("Layer Config");
  t.Field("collisionLayers", &Self::collisionLayers);
  t.Field("useAsTrigger", &Self::useAsTrigger).Header("Collider Config");
  t.Field("mainCollider", &Self::mainCollider);
  t.Field("isActive", &Self::isActive).Header("State");
  t.Field("enableTrigger", &Self::enableTrigger);
  t.Field("enableCollision", &Self::enableCollision);
  t.Event("OnEnterPosition", &Self::OnEnterPosition);
  t.Event("OnEnterSelf", &Self::OnEnterSelf);
  t.Event("OnEnterOther", &Self::OnEnterOther);
  t.Event("OnCollisionEnterPosition", &Self::OnCollisionEnterPosition);
  t.Event("OnCollisionStayPosition", &Self::OnCollisionStayPosition);
  t.Event("OnCollisionExitPosition", &Self::OnCollisionExitPosition);
  t.Event("OnCollisionEnterSelf", &Self::OnCollisionEnterSelf);
  t.Event("OnCollisionStaySelf", &Self::OnCollisionStaySelf);
  t.Event("OnCollisionExitSelf", &Self::OnCollisionExitSelf);
  t.Event("OnCollisionEnterOther", &Self::OnCollisionEnterOther);
  t.Event("OnCollisionStayOther", &Self::OnCollisionStayOther);
  t.Event("OnCollisionExitOther", &Self::OnCollisionExitOther);
  t.Event("OnCollisionEnterRaw", &Self::OnCollisionEnterRaw);
  t.Event("OnCollisionStayRaw", &Self::OnCollisionStayRaw);
  t.Event("OnCollisionExitRaw", &Self::OnCollisionExitRaw);
  t.Method("SetActive", &Self::SetActive, {"active"});
  t.Method("SetEnableTrigger", &Self::SetEnableTrigger, {"enable"});
  t.Method("SetEnableCollision", &Self::SetEnableCollision, {"enable"});
  // Both overloads are bound under one name and differ in argument type. Overload picks the one
  // meant, since a bare member pointer would be ambiguous.
  t.Method("AddTriggerLayer", Overload<int>(&Self::AddTriggerLayer), {"layer"});
  t.Method("AddTriggerLayer", Overload<const std::string&>(&Self::AddTriggerLayer), {"layerName"});
  t.Method("RemoveTriggerLayer", Overload<int>(&Self::RemoveTriggerLayer), {"layer"});
  t.Method("RemoveTriggerLayer", Overload<const std::string&>(&Self::RemoveTriggerLayer), {"layerName"});
  t.Method("AddCollisionLayer", Overload<int>(&Self::AddCollisionLayer), {"layer"});
  t.Method("AddCollisionLayer", Overload<const std::string&>(&Self::AddCollisionLayer), {"layerName"});
  t.Method("RemoveCollisionLayer", Overload<int>(&Self::RemoveCollisionLayer), {"layer"});
  t.Method("RemoveCollisionLayer", Overload<const std::string&>(&Self::RemoveCollisionLayer), {"layerName"});
  t.Method("CanTrigger", &Self::CanTrigger, {"obj"});
  t.Method("CanCollide", &Self::CanCollide, {"obj"});
}

SKATE_REGISTER_TYPE(ZIVOTriggerZone)
