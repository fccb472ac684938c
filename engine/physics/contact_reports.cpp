// Contact pairs of each step and the collision and trigger messages made from them.
//
// After a step, every touching point of Bullet's contact manifolds is taken to the pair of colliders
// it belongs to; the sorted pairs are compared with the previous step's: new pairs enter, kept pairs
// stay, missing pairs exit. Messages go out in the order of the pairs' creation orders, so the same
// inputs give the same messages.

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_info.h"

namespace engine {

using bullet::FromBt;

Collider* PhysicsWorld::ColliderAt(const btCollisionObject* object, int childIndex) {
  if (object->getUserIndex() != kBodyObject) return static_cast<Collider*>(object->getUserPointer());
  const auto& shapes = static_cast<const Rigidbody*>(object->getUserPointer())->shapeColliders_;
  if (shapes.size() == 1) return shapes[0];  // the index is then a triangle's, when any
  if (childIndex < 0 || static_cast<size_t>(childIndex) >= shapes.size()) return nullptr;
  return shapes[static_cast<size_t>(childIndex)];
}

void PhysicsWorld::ReportContacts() {
  Contacts& k = *contacts_;
  k.entries.clear();
  uint32_t order = 0;
  btCollisionDispatcher& dispatcher = bt_->dispatcher;
  for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      Collider* c0 = ColliderAt(m->getBody0(), pt.m_index0);
      Collider* c1 = ColliderAt(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // Solids touch while Bullet keeps a point between them (closer than its contact breaking
      // distance): so a pair enters in the step that stops it, with the speed it came in at.
      // A trigger must really be overlapped.
      bool trigger = c0->builtTrigger_ || c1->builtTrigger_;
      if (trigger && pt.getDistance() > 0) continue;
      bool flip = c1->creationOrder() < c0->creationOrder();
      Collider* a = flip ? c1 : c0;
      Collider* b = flip ? c0 : c1;
      Contacts::Point p;
      p.position = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      Vec3 towardBody0 = FromBt(pt.m_normalWorldOnB);
      p.normal = flip ? -towardBody0 : towardBody0;
      p.separation = pt.getDistance();
      p.impulse = pt.getAppliedImpulse();
      k.entries.push_back({{a->creationOrder(), b->creationOrder(), trigger}, order++, a, b, p});
    }
  }
  std::sort(k.entries.begin(), k.entries.end(), [](const Contacts::Entry& x, const Contacts::Entry& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  });
  k.next.clear();
  k.points.clear();
  for (const Contacts::Entry& e : k.entries) {
    if (k.next.empty() || k.next.back().key != e.key)
      k.next.push_back({e.key, e.a, e.b, e.a->handle(), e.b->handle(), static_cast<uint32_t>(k.points.size()), 0});
    k.points.push_back(e.point);
    ++k.next.back().count;
  }

  k.messages.clear();
  size_t i = 0, j = 0;
  while (i < k.current.size() || j < k.next.size()) {
    if (j == k.next.size() || (i < k.current.size() && k.current[i].key < k.next[j].key))
      k.messages.push_back({ContactMessage::Kind::Exit, k.current[i++]});
    else if (i == k.current.size() || k.next[j].key < k.current[i].key)
      k.messages.push_back({ContactMessage::Kind::Enter, k.next[j++]});
    else {
      k.messages.push_back({ContactMessage::Kind::Stay, k.next[j++]});
      ++i;
    }
  }
  std::swap(k.current, k.next);
  if (world_.isTearingDown()) return;
  // Receivers may switch colliders off or destroy them meanwhile: each message checks its pair.
  for (size_t m = 0; m < k.messages.size(); ++m) Deliver(k.messages[m]);
}

void PhysicsWorld::SendExits(Collider& c) {
  Contacts& k = *contacts_;
  std::vector<ContactMessage> exits;
  for (auto it = k.current.begin(); it != k.current.end();) {
    if (it->a == &c || it->b == &c) {
      exits.push_back({ContactMessage::Kind::Exit, *it});
      it = k.current.erase(it);
    } else {
      ++it;
    }
  }
  for (const ContactMessage& m : exits) Deliver(m);
}

void PhysicsWorld::ForgetPairs(const Collider& c) {
  auto& pairs = contacts_->current;
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [&](const Contacts::Pair& p) { return p.a == &c || p.b == &c; }),
              pairs.end());
}

bool PhysicsWorld::StillTouching(const ContactMessage& m) const {
  const auto& pairs = contacts_->current;
  auto it = std::lower_bound(pairs.begin(), pairs.end(), m.pair.key,
                             [](const Contacts::Pair& p, const Contacts::Key& key) { return p.key < key; });
  return it != pairs.end() && it->key == m.pair.key;
}

template <class F>
void PhysicsWorld::SendToSide(Collider& self, const Collider& other, const char* what, F call) {
  // Receivers may destroy either party or the objects: every call looks the handles up again.
  ObjectHandle selfHandle = self.handle(), otherHandle = other.handle();
  ObjectHandle objects[2] = {self.sceneObject().handle(), {}};
  if (self.body_ && &self.body_->sceneObject() != &self.sceneObject()) objects[1] = self.body_->sceneObject().handle();
  for (const ObjectHandle& handle : objects) {
    // By index: a receiver may add or remove components of its own object meanwhile.
    for (size_t i = 0;; ++i) {
      auto* o = static_cast<SceneObject*>(handle.Get());
      if (!o || !o->activeInHierarchy() || i >= o->components().size() || !selfHandle.Get() || !otherHandle.Get())
        break;
      // By the registry rather than dynamic_cast, which compares type names across libraries.
      Component* c = o->components()[i].get();
      if (!c->type()->IsA(Behaviour::StaticType())) continue;
      auto* b = static_cast<Behaviour*>(c);
      try {
        call(*b);
      } catch (const std::exception& e) {
        Log::Error(fmt::format("Exception in {} of '{}': {}", what, b->name(), e.what()), b);
      }
    }
  }
}

void PhysicsWorld::FillReport(Collision& report, const ContactMessage& m, bool sideA) const {
  const Contacts::Pair& p = m.pair;
  Collider& self = sideA ? *p.a : *p.b;
  Collider& other = sideA ? *p.b : *p.a;
  bool exiting = m.kind == ContactMessage::Kind::Exit;
  auto velocity = [&](const Collider& c) {
    const Rigidbody* b = c.body_;
    if (!b || !b->body_) return Vec3(0.0f);
    return exiting ? FromBt(b->body_->getLinearVelocity()) : b->stepStartVelocity_;
  };
  report.collider = &other;
  report.rigidbody = other.body_;
  report.relativeVelocity = velocity(other) - velocity(self);
  report.impulse = Vec3(0.0f);
  report.contacts.clear();
  if (exiting) return;
  float toward = sideA ? 1.0f : -1.0f;  // the points' normals face side a
  for (uint32_t i = 0; i < p.count; ++i) {
    const Contacts::Point& point = contacts_->points[p.first + i];
    Vec3 normal = point.normal * toward;
    report.contacts.push_back({point.position, normal, point.separation, &self, &other});
    report.impulse += normal * point.impulse;
  }
}

void PhysicsWorld::Deliver(const ContactMessage& m) {
  const Contacts::Pair& p = m.pair;
  auto alive = [&] { return p.ha.Get() && p.hb.Get(); };
  if (!alive()) return;
  if (m.kind != ContactMessage::Kind::Exit && !StillTouching(m)) return;
  Collider& a = *p.a;
  Collider& b = *p.b;
  if (p.key.trigger) {
    auto send = [&](Collider& self, Collider& other) {
      switch (m.kind) {
        case ContactMessage::Kind::Enter: SendToSide(self, other, "OnTriggerEnter", [&](Behaviour& r) { r.OnTriggerEnter(other); }); break;
        case ContactMessage::Kind::Stay: SendToSide(self, other, "OnTriggerStay", [&](Behaviour& r) { r.OnTriggerStay(other); }); break;
        case ContactMessage::Kind::Exit: SendToSide(self, other, "OnTriggerExit", [&](Behaviour& r) { r.OnTriggerExit(other); }); break;
      }
    };
    send(a, b);
    if (alive()) send(b, a);
    return;
  }
  if (m.kind == ContactMessage::Kind::Stay) {
    // Resting bodies that have fallen asleep report no stays.
    auto awake = [](const Collider& c) { return c.body_ && c.body_->body_ && c.body_->body_->isActive(); };
    if (!awake(a) && !awake(b)) return;
  }
  Contacts& k = *contacts_;
  if (k.depth == k.reports.size()) k.reports.push_back(std::make_unique<Collision>());
  Collision& report = *k.reports[k.depth++];
  // The report is filled for the first receiver of a side: sides without behaviours cost nothing.
  auto send = [&](Collider& self, Collider& other, bool sideA) {
    bool filled = false;
    auto ready = [&]() -> const Collision& {
      if (!filled) FillReport(report, m, sideA);
      filled = true;
      return report;
    };
    switch (m.kind) {
      case ContactMessage::Kind::Enter: SendToSide(self, other, "OnCollisionEnter", [&](Behaviour& r) { r.OnCollisionEnter(ready()); }); break;
      case ContactMessage::Kind::Stay: SendToSide(self, other, "OnCollisionStay", [&](Behaviour& r) { r.OnCollisionStay(ready()); }); break;
      case ContactMessage::Kind::Exit: SendToSide(self, other, "OnCollisionExit", [&](Behaviour& r) { r.OnCollisionExit(ready()); }); break;
    }
  };
  send(a, b, true);
  if (alive()) send(b, a, false);
  --k.depth;
}

}  // namespace engine
