/*
 * Builds the colliders, moving bodies and named event bindings that the zone tests share. Box and
 * Ball make an object, place it and set its layer, then return the component a test goes on to
 * use. BindEvent describes one event-to-method link in text and hands it to a binder on the host.
 */
#include "tests/game/behaviours/zones_test_support.h"

namespace zones_test {

engine::BoxCollider& ZonesTest::Box(const std::string& name, const engine::Vec3& position, const engine::Vec3& size,
                                  int layer, engine::SceneObject* parent) {
  engine::SceneObject& o = Make(name, parent);
  o.transform().setPosition(position);
  o.setLayer(layer);
  auto* box = o.AddComponent<engine::BoxCollider>();
  box->setSize(size);
  return *box;
}

engine::Rigidbody& ZonesTest::Ball(const std::string& name, const engine::Vec3& position,
                                 const engine::Vec3& velocity, int layer, float radius) {
  engine::SceneObject& o = Make(name);
  o.transform().setPosition(position);
  o.setLayer(layer);
  o.AddComponent<engine::SphereCollider>()->setRadius(radius);
  auto* body = o.AddComponent<engine::Rigidbody>();
  body->setUseGravity(false);
  body->setVelocity(velocity);
  return *body;
}

skate::ObjectBinder& ZonesTest::BindEvent(engine::SceneObject& host, engine::SceneObject& source,
                                        const std::string& sourceComponent, const std::string& event,
                                        engine::SceneObject& target, const std::string& targetComponent,
                                        const std::string& method) {
  skate::BindingData b;
  b.bindingType = skate::BindingType::EventToMethod;
  b.sourceObject = &source;
  b.sourceComponent = sourceComponent;
  b.sourceEvent = event;
  b.targetObject = &target;
  b.targetComponent = targetComponent;
  b.targetMethod = method;
  // With the host off, the binder gets its list before it first becomes active. The earlier state
  // is put back rather than forced on, so an inactive host stays inactive.
  const bool active = host.activeSelf();
  host.SetActive(false);
  auto* binder = host.AddComponent<skate::ObjectBinder>();
  binder->bindings.push_back(std::move(b));
  host.SetActive(active);
  return *binder;
}

}  // namespace zones_test
