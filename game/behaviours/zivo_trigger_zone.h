#pragma once
// The kit's general sensor: turns the physics reports of its own scene object into plain callbacks,
// filtered by layer masks and gated by three switches. Scenes join the callbacks to other components'
// methods by name (binder event bindings, node adapters), so the names and argument types of the
// callbacks are part of its interface. Triggers report entries only; collisions report entry, stay
// and exit.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/reflect/value.h"

class ZIVOTriggerZone : public engine::Behaviour {
  SKATE_TYPE(ZIVOTriggerZone, engine::Behaviour)

 public:
  engine::LayerMask triggerLayers;    // layers whose colliders may raise the entry callbacks
  engine::LayerMask collisionLayers;  // layers whose bodies may raise the collision callbacks
  bool useAsTrigger = true;           // written into the zone collider's trigger flag once, at creation
  engine::Ref<engine::Collider> mainCollider;  // none: the object's own collider is taken at creation
  bool isActive = true;                        // master switch of every callback
  bool enableTrigger = true;
  bool enableCollision = true;

  // Trigger entry: the point of mainCollider nearest the entering collider, the zone, the entering
  // collider's own object.
  engine::Callback<engine::Vec3> OnEnterPosition;
  engine::Callback<engine::SceneObject*> OnEnterSelf;
  engine::Callback<engine::SceneObject*> OnEnterOther;
  // Collisions: the first contact point (or the other party's position when there is none), the zone,
  // the other party (its body's object when it has one), and the engine's report.
  engine::Callback<engine::Vec3> OnCollisionEnterPosition;
  engine::Callback<engine::Vec3> OnCollisionStayPosition;
  engine::Callback<engine::Vec3> OnCollisionExitPosition;
  engine::Callback<engine::SceneObject*> OnCollisionEnterSelf;
  engine::Callback<engine::SceneObject*> OnCollisionStaySelf;
  engine::Callback<engine::SceneObject*> OnCollisionExitSelf;
  engine::Callback<engine::SceneObject*> OnCollisionEnterOther;
  engine::Callback<engine::SceneObject*> OnCollisionStayOther;
  engine::Callback<engine::SceneObject*> OnCollisionExitOther;
  engine::Callback<const engine::Collision&> OnCollisionEnterRaw;
  engine::Callback<const engine::Collision&> OnCollisionStayRaw;
  engine::Callback<const engine::Collision&> OnCollisionExitRaw;

  void SetActive(bool active) { isActive = active; }
  void SetEnableTrigger(bool enable) { enableTrigger = enable; }
  void SetEnableCollision(bool enable) { enableCollision = enable; }

  // Layers are taken modulo 32; a name that names no layer changes nothing.
  void AddTriggerLayer(int layer);
  void AddTriggerLayer(const std::string& layerName);
  void RemoveTriggerLayer(int layer);
  void RemoveTriggerLayer(const std::string& layerName);
  void AddCollisionLayer(int layer);
  void AddCollisionLayer(const std::string& layerName);
  void RemoveCollisionLayer(int layer);
  void RemoveCollisionLayer(const std::string& layerName);

  bool CanTrigger(engine::SceneObject* obj) const;
  bool CanCollide(engine::SceneObject* obj) const;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;

  static void Bind(engine::TypeBuilder<ZIVOTriggerZone>& t);

 protected:
  void OnCreate() override;

 private:
  // The three-plus-one callbacks of one kind of collision report.
  struct CollisionCallbacks {
    engine::Callback<engine::Vec3> ZIVOTriggerZone::*position;
    engine::Callback<engine::SceneObject*> ZIVOTriggerZone::*self;
    engine::Callback<engine::SceneObject*> ZIVOTriggerZone::*other;
    engine::Callback<const engine::Collision&> ZIVOTriggerZone::*raw;
  };
  void ReportCollision(const engine::Collision& collision, const CollisionCallbacks& callbacks);
};
